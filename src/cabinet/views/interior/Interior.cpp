#include "cabinet/views/interior/Interior.h"

#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/views/Colors.h"
#include "cabinet/views/Polygon.h"
#include "cabinet/views/View.h"
#include "cabinet/views/ViewLayers.h"
#include "cabinet/views/binder/BinderRow.h"
#include "cabinet/views/interior/CookieTin.h"
#include "cabinet/views/interior/InteriorLight.h"
#include "cabinet/views/interior/LampTone.h"
#include "cabinet/views/interior/Letters.h"
#include "cabinet/views/interior/OldPapers.h"
#include "cabinet/views/interior/RolledDegree.h"
#include "cabinet/views/interior/ShelfEdge.h"
#include "cabinet/views/interior/ShelfLight.h"
#include "cabinet/views/interior/ShelfSurface.h"
#include "cabinet/views/interior/WarmLight.h"
#include "cabinet/views/interior/WarrantyBox.h"
#include "cabinet/views/locker/LockerView.h"
#include "cabinet/views/shelf/DocsLayer.h"
#include "settings/Prefs.h"

namespace {

using InteriorLight::Layer;

const QRectF bounds(QPointF(0, 0), Interior::size);

QPainterPath clipPath()
{
    return Shape::continuous(3).path(bounds);
}

// A still layer of the whole interior, cut to its rounded outline once, when it is cached.
void stillLayer(Canvas& canvas, const QByteArray& key, const Canvas::Painting& paint)
{
    View::cached(canvas, Interior::size, key, [&](Canvas& c) { c.clipped(clipPath(), paint); });
}

LinearGradient downward(const QColor& from, const QColor& to)
{
    return linear({{from, 0}, {to, 1}}, {0.5, 0}, {0.5, 1});
}

// Walls, their shadows and the three boards: everything behind the shelves' contents.
void back(Canvas& canvas, Finish finish)
{
    canvas.fillRect(bounds, shaded(finish, 0.55));
    canvas.fillRect(bounds, linear({{Colors::black(0.20), 0}, {Colors::clear(), 0.28}}, {0.5, 0}, {0.5, 1}));
    canvas.fill(Polygon({{0, 0}, {18, 14}, {18, 400}, {0, 414}}, false).shape(), bounds, shaded(finish, 0.66));
    canvas.fill(Polygon({{266, 14}, {284, 0}, {284, 414}, {266, 400}}, false).shape(), bounds, shaded(finish, 0.44));
    canvas.fill(Polygon({{0, 0}, {284, 0}, {266, 14}, {18, 14}}, false).shape(), bounds, shaded(finish, 0.72));
    canvas.fillRect(QRectF(18, 14, 248, 44), downward(Colors::black(0.30), Colors::clear()));
    canvas.fillRect(QRectF(18, 140, 248, 38), downward(Colors::black(0.28), Colors::clear()));
    canvas.fillRect(QRectF(18, 272, 248, 38), downward(Colors::black(0.28), Colors::clear()));
    View::box(canvas, 284, 10, 0, 122, ShelfSurface{});
    View::box(canvas, 284, 10, 0, 254, ShelfSurface{});
    View::box(canvas, 284, 14, 0, 400, ShelfSurface{});
}

void frontEdges(Canvas& canvas)
{
    View::box(canvas, 284, 8, 0, 132, ShelfEdge{});
    View::box(canvas, 284, 8, 0, 264, ShelfEdge{});
}

void ceilingGlow(Canvas& canvas, const LampTone& tone)
{
    QColor core = tone.core;
    core.setAlphaF(0.55f);
    QColor glow = tone.glow;
    glow.setAlphaF(0);
    canvas.fill(Shape::ellipse(), QRectF(18, -16, 248, 44), EllipticalGradient{{{core, 0}, {glow, 1}}, {0.5, 0.5}, 0, 0.5});
}

void lampBar(Canvas& canvas, const LampTone& tone)
{
    const QRectF bar(34, 4, 216, 3);
    const Shape shape = Shape::continuous(2);
    QColor near = tone.glow;
    near.setAlphaF(0.95f);
    QColor far = tone.glow;
    far.setAlphaF(0.60f);
    // The wide shadow is cast by the bar with its narrow shadow around it: blurring the bar by both
    // radii together gives that silhouette's blur.
    canvas.dropShadow(shape, bar, {far, std::hypot(4.0, 11.0), {}});
    canvas.dropShadow(shape, bar, {near, 4, {}});
    canvas.fill(shape, bar, tone.core);
}

// A layer of light at the opacity its door animation and the flicker give it; drawn from its
// cached image while the lamp's colours stand still.
void light(Canvas& canvas, const DrawPass& pass, Layer layer, const LampTone& tone, const char* name,
           const std::function<void(Canvas&)>& paint)
{
    const double opacity = InteriorLight::opacity(pass, layer, pass.model.doors().state(), pass.model.prefs().lamp());
    View::faded(canvas, opacity, [&](Canvas& c) { stillLayer(c, QByteArray(name) + ':' + tone.key(), paint); });
}

struct Props {
    const DrawPass& pass;

    double presence(const QString& key, bool shown) const
    {
        const Animation fade = pass.reduceMotion ? Timing::linear(0) : Timing::easeOut(0.3);
        return pass.motion.follow(QStringLiteral("interior:") + key, shown ? 1 : 0, fade, pass.now);
    }

    void oldPapers(Canvas& canvas, std::optional<double> scale) const
    {
        // A pile that goes keeps the size it had while it fades.
        double& last = pass.motion.state<double>(QStringLiteral("interior:oldPapers:last"), [] { return 1.0; });
        if (scale)
            last = *scale;
        const Animation ease = pass.reduceMotion ? Timing::linear(0) : Timing::easeOut(0.3);
        const double s = pass.motion.follow(QStringLiteral("interior:oldPapers:scale"), last, ease, pass.now);
        View::faded(canvas, presence(QStringLiteral("oldPapers"), scale.has_value()), [&](Canvas& c) {
            View::at(c, 24, 84, [&](Canvas& placed) {
                placed.rotated(-1, QPointF(61, 44), [&](Canvas& tilted) {
                    tilted.scaled(s, s, QPointF(0, 44), [](Canvas& pile) { View::box(pile, 122, 44, 0, 0, OldPapers{}); });
                });
            });
        });
    }

    void cookieTin(Canvas& canvas, bool shown) const
    {
        View::faded(canvas, presence(QStringLiteral("cookieTin"), shown), [](Canvas& c) {
            View::box(c, 82, 52, 20, 208, CookieTin{});
            Letters{}.paint(c);
        });
    }

    void warrantyBox(Canvas& canvas, bool shown) const
    {
        View::faded(canvas, presence(QStringLiteral("warrantyBox"), shown), [](Canvas& c) {
            View::box(c, 112, 56, 22, 352, WarrantyBox{});
            View::box(c, 94, 18, 30, 334, RolledDegree{});
        });
    }
};

std::optional<QString> targetBinder(const CabinetModel& model)
{
    const std::optional<DropTarget>& target = model.drops().target();
    if (target && target->kind == DropTarget::Kind::binder)
        return target->folder;
    return std::nullopt;
}

} // namespace

void Interior::paint(Canvas& canvas) const
{
    const CabinetModel& model = pass.model;
    const ShelfLayout& layout = model.layout().shelves();
    const BinderShelf& binders = model.layout().binders();
    const bool lit = parts & (InteriorPart::lightUnder | InteriorPart::lightOver);
    const LampTone tone = lit ? LampTone::followed(pass, model.prefs().lamp()) : LampTone{};
    const Props props{pass};

    canvas.saved([&](Canvas& c) {
        // What moves stays well inside the rounded corners: a plain rectangle cuts it.
        c.painter().setClipRect(bounds, Qt::IntersectClip);
        if (parts & InteriorPart::structure)
            stillLayer(c, "InteriorBack:" + rawValue(finish).toLatin1(), [&](Canvas& s) { back(s, finish); });
        if (parts & InteriorPart::lightUnder)
            light(c, pass, Layer::shelfPools, tone, "ShelfLight", [&](Canvas& s) { ShelfLight{tone}.paint(s); });
        if (parts & InteriorPart::structure) {
            props.oldPapers(c, binders.oldPapersScale);
            BinderRow{pass, binders, model.pointer().hoveredBinder(), targetBinder(model), model.drops().binderNods()}
                .paint(c);
            props.cookieTin(c, layout.showsCookieTin);
        }
        if (parts & InteriorPart::locker)
            View::box(c, 112, 110, 154, 150, LockerView{pass});
        if (parts & InteriorPart::bottomProps)
            props.warrantyBox(c, layout.showsWarrantyBox);
        if (parts & InteriorPart::papers)
            DocsLayer{pass, QStringLiteral("shelves"), layout, model.pointer().hovered(), model.pointer().selected(), 1, size}
                .paint(c);
        if (parts & InteriorPart::structure)
            stillLayer(c, "InteriorEdges", frontEdges);
        if (parts & InteriorPart::lightOver) {
            light(c, pass, Layer::warmGlow, tone, "WarmLight", [&](Canvas& s) { WarmLight{tone}.paint(s); });
            light(c, pass, Layer::ceilingGlow, tone, "CeilingGlow", [&](Canvas& s) { ceilingGlow(s, tone); });
            light(c, pass, Layer::lampBar, tone, "LampBar", [&](Canvas& s) { lampBar(s, tone); });
        }
        if (parts & InteriorPart::structure)
            stillLayer(c, "InteriorBorder", [](Canvas& s) { s.strokeInside(Shape::rectangle(), bounds, 1, Colors::black(0.28)); });
    });
}
