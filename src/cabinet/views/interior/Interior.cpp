#include "cabinet/views/interior/Interior.h"

#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/views/Colors.h"
#include "cabinet/views/KeptLayer.h"
#include "cabinet/views/Polygon.h"
#include "cabinet/views/View.h"
#include "cabinet/views/ViewLayers.h"
#include "cabinet/views/binder/BinderRow.h"
#include "cabinet/views/interior/CookieTin.h"
#include "cabinet/views/interior/InteriorLight.h"
#include "cabinet/views/interior/LampFade.h"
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

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using InteriorLight::Layer;

const QRectF bounds(QPointF(0, 0), Interior::size);

QPainterPath clipPath()
{
    return Shape::continuous(3).path(bounds);
}

// A still layer drawn in the interior's space, kept as an image of the region it covers and cut
// to the interior's rounded outline once, when it is kept.
void stillLayer(Canvas& canvas, const QByteArray& key, const QRectF& region, const Canvas::Painting& paint)
{
    View::kept(canvas, key, region, [&](Canvas& c) { c.clipped(clipPath(), paint); });
}

// The regions the light layers reach inside the interior.
constexpr QRectF poolsRegion(26, 66, 232, 338);
constexpr QRectF ceilingRegion(0, 0, 284, 40);
// One region for both front edges and their shadows.
constexpr QRectF edgesRegion(0, 128, 284, 152);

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

// One still layer of a run drawn back to front: kept as an image of its region, drawn at an
// opacity (the lights' door animation and flicker).
struct Still {
    QByteArray key;
    QRectF region;
    double opacity = 1;
    Canvas::Painting paint;
};

// The opacities the lights rest at (doors shut, ajar, open; no flicker).
bool resting(double opacity)
{
    return opacity == 0 || opacity == InteriorLight::level(DoorState::peek) || opacity == 1;
}

// A run of still layers with nothing between them; while every one rests it is kept and drawn as
// one image, so a cabinet at rest copies two images for all of its walls, boards and light.
void stills(Canvas& canvas, const std::vector<Still>& layers)
{
    const auto each = [&](Canvas& c) {
        for (const Still& layer : layers) {
            View::faded(c, layer.opacity, [&](Canvas& f) {
                if (layer.key.isEmpty())
                    layer.paint(f);
                else
                    stillLayer(f, layer.key, layer.region, layer.paint);
            });
        }
    };
    const auto rests = [](const Still& l) { return !l.key.isEmpty() && resting(l.opacity); };
    if (layers.size() < 2 || !std::all_of(layers.begin(), layers.end(), rests)) {
        each(canvas);
        return;
    }
    QByteArray key = "InteriorRun";
    for (const Still& layer : layers)
        key += '|' + layer.key + '@' + QByteArray::number(layer.opacity);
    View::kept(canvas, key, bounds, each);
}

using TonePainting = std::function<void(Canvas&, const LampTone&)>;

// A light layer at its door opacity. While the lamp changes, the images of the two tones are
// added, weighted by the fade, in a layer of their own: the same as the colours in between, and
// each tone's image is kept, so a fade paints no gradient anew.
Still light(const DrawPass& pass, Layer layer, const LampFade& fade, const char* name, const QRectF& region,
            TonePainting paint)
{
    const double opacity = InteriorLight::opacity(pass, layer, pass.frame.doors.state, pass.frame.look.lamp);
    const auto kept = [=](Canvas& c, const LampTone& tone) {
        stillLayer(c, QByteArray(name) + ':' + tone.key(), region, [&](Canvas& s) { paint(s, tone); });
    };
    if (fade.isDone())
        return {QByteArray(name) + ':' + fade.to.key(), region, opacity, [=](Canvas& s) { paint(s, fade.to); }};
    return {{}, region, opacity, [=](Canvas& c) {
                c.isolated(region, [&](Canvas& sum) {
                    View::faded(sum, 1 - fade.progress, [&](Canvas& from) { kept(from, fade.from); });
                    sum.painter().setCompositionMode(QPainter::CompositionMode_Plus);
                    View::faded(sum, fade.progress, [&](Canvas& to) { kept(to, fade.to); });
                });
            }};
}

// A 1-point line inside the outline (the rounded corners cut it like everything else).
void innerBorder(Canvas& canvas)
{
    canvas.strokeInside(Shape::rectangle(), bounds, 1, Colors::black(0.28));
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
                // Kept tilted and scaled, so that a still pile is one plain copy.
                const QByteArray key = "OldPapers:" + QByteArray::number(s, 'f', 4);
                View::kept(placed, key, QRectF(-8, -8, 138, 70), [s](Canvas& pile) {
                    pile.rotated(-1, QPointF(61, 44), [s](Canvas& tilted) {
                        tilted.scaled(s, s, QPointF(0, 44), [](Canvas& scaled) { View::box(scaled, 122, 44, 0, 0, OldPapers{}); });
                    });
                });
            });
        });
    }

    void cookieTin(Canvas& canvas, bool shown) const
    {
        View::faded(canvas, presence(QStringLiteral("cookieTin"), shown), [](Canvas& c) {
            View::kept(c, "CookieTinAndLetters", QRectF(12, 190, 150, 80), [](Canvas& props) {
                View::box(props, 82, 52, 20, 208, CookieTin{});
                Letters{}.paint(props);
            });
        });
    }

    void warrantyBox(Canvas& canvas, bool shown) const
    {
        View::faded(canvas, presence(QStringLiteral("warrantyBox"), shown), [](Canvas& c) {
            View::kept(c, "WarrantyBoxAndDegree", QRectF(14, 326, 128, 88), [](Canvas& props) {
                View::box(props, 112, 56, 22, 352, WarrantyBox{});
                View::box(props, 94, 18, 30, 334, RolledDegree{});
            });
        });
    }
};

std::optional<QString> targetBinder(const CabinetFrame::Drops& drops)
{
    const std::optional<DropTarget>& target = drops.target;
    if (target && target->kind == DropTarget::Kind::binder)
        return target->folder;
    return std::nullopt;
}

} // namespace

void Interior::paint(Canvas& canvas) const
{
    const CabinetFrame& frame = pass.frame;
    const ShelfLayout& layout = frame.shelves.layout;
    const BinderShelf& binders = frame.shelves.binders;
    const bool lit = parts & (InteriorPart::lightUnder | InteriorPart::lightOver);
    const LampFade fade = lit ? LampFade::followed(pass, frame.look.lamp) : LampFade{};
    const Props props{pass};

    std::vector<Still> under;
    if (parts & InteriorPart::structure)
        under.push_back({"InteriorBack:" + rawValue(finish).toLatin1(), bounds, 1, [&](Canvas& s) { back(s, finish); }});
    if (parts & InteriorPart::lightUnder)
        under.push_back(light(pass, Layer::shelfPools, fade, "ShelfLight", poolsRegion,
                              [](Canvas& s, const LampTone& tone) { ShelfLight{tone}.paint(s); }));
    std::vector<Still> over;
    if (parts & InteriorPart::structure)
        over.push_back({"InteriorEdges", edgesRegion, 1, frontEdges});
    if (parts & InteriorPart::lightOver) {
        over.push_back(light(pass, Layer::warmGlow, fade, "WarmLight", bounds,
                             [](Canvas& s, const LampTone& tone) { WarmLight{tone}.paint(s); }));
        over.push_back(light(pass, Layer::ceilingGlow, fade, "CeilingGlow", ceilingRegion, ceilingGlow));
        over.push_back(light(pass, Layer::lampBar, fade, "LampBar", ceilingRegion, lampBar));
    }
    if (parts & InteriorPart::structure)
        over.push_back({"InteriorBorder", bounds, 1, innerBorder});

    canvas.saved([&](Canvas& c) {
        // What moves stays well inside the rounded corners: a plain rectangle cuts it.
        c.painter().setClipRect(bounds, Qt::IntersectClip);
        stills(c, under);
        if (parts & InteriorPart::structure) {
            props.oldPapers(c, binders.oldPapersScale);
            BinderRow{pass, binders, frame.pointer.hoveredBinder, targetBinder(frame.drops), frame.drops.binderNods}
                .paint(c);
            props.cookieTin(c, layout.showsCookieTin);
        }
        if (parts & InteriorPart::locker)
            View::box(c, 112, 110, 154, 150, LockerView{pass, frame.locker, frame.pointer});
        if (parts & InteriorPart::bottomProps)
            props.warrantyBox(c, layout.showsWarrantyBox);
        if (parts & InteriorPart::papers)
            DocsLayer{pass, QStringLiteral("shelves"), layout, frame.pointer.hovered, frame.pointer.selected, 1, size,
                      frame.shelves.animated}
                .paint(c);
        stills(c, over);
    });
}
