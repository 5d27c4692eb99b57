/*
 * Stages one cabinet from a Shot and paints it into an image. render() fills default settings from
 * the shot, builds a model on in-memory stores, poses its doors, pointer, drops and bubbles, then
 * lets the root view paint the resulting frame. The order decides who wins: a hook can override
 * what was set before it and is overridden by what is set after it. canvasImage() supplies the
 * blank picture and works for callers without a Shot too.
 */
#include "dev/SceneShot.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "draw/Canvas.h"
#include "draw/Color.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <QPainter>
#include <QtMath>

namespace {

// A missing index, a negative one or one past the end gives none: with five binders 4 names the
// last folder and 5 names nothing, as does any index into an empty list.
std::optional<QString> binderFolder(const QList<Binder>& binders, std::optional<int> index)
{
    if (!index || *index < 0 || *index >= binders.size())
        return std::nullopt;
    return binders.at(*index).path;
}

// The wallpaper's colours evenly spaced from the top-left corner to the bottom-right one.
LinearGradient ground(const Wallpaper& wallpaper)
{
    GradientStops stops;
    // Three colours land at 0, 0.5 and 1. A single colour makes this 0, and the test in the loop
    // then avoids dividing zero by zero.
    const qsizetype last = wallpaper.size() - 1;
    for (qsizetype i = 0; i < wallpaper.size(); ++i)
        stops.append({hexColor(wallpaper.at(i)), last > 0 ? double(i) / double(last) : 0.0});
    return {stops, {0, 0}, {1, 1}};
}

// Rounds up so that a partly covered pixel is kept: 10.5 points at scale 1 take 11 pixels. Zero
// points still give one pixel.
int pixels(double points, double scale)
{
    // 560 x 0.8 is not quite 448 in binary; a hair over a whole pixel is not one more.
    return std::max(1, qCeil(points * scale - 1e-6));
}

} // namespace

namespace SceneShot {

QImage canvasImage(QSizeF points, double scale)
{
    QImage image(pixels(points.width(), scale), pixels(points.height(), scale), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    // Lets a painter work in points: 560 x 650 points at scale 2 are 1120 x 1300 pixels, still
    // drawn on as 560 x 650.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

QImage render(const Shot& shot, const QList<Binder>& binders, double scale)
{
    Prefs prefs; // no store: every setting at its default, nothing read or written
    prefs.setFinish(shot.finish);
    prefs.setSize(shot.size);
    prefs.setLighting(shot.lighting);
    // Runs after the finish, size and lighting, so it may change them, but before newSince, which
    // wins over a last-seen date set here.
    if (shot.configure)
        shot.configure(prefs);
    if (shot.newSince)
        prefs.setLastSeen(*shot.newSince);

    auto shelf = std::make_unique<ShelfStore>(shot.files, binders);
    auto locker = std::make_unique<Locker>(shot.locker, shot.lockerFiles, Paths::previewRoot());
    CabinetModel model(prefs, std::move(shelf), std::move(locker), std::make_shared<ManualModelClock>());
    model.setReduceMotion([] { return false; });
    model.doors().setState(shot.doors);
    model.pointer().setHoveredBinder(binderFolder(binders, shot.hoveredBinder));
    if (const auto folder = binderFolder(binders, shot.dropOnBinder))
        model.drops().setTarget(DropTarget::binder(*folder));
    else
        model.drops().setTarget(std::nullopt);
    // May still change the doors and the drop target set above. The hovered and selected papers
    // and the prompt are set afterwards even when the shot has none, so changes to those three
    // made here do not last.
    if (shot.adjust)
        shot.adjust(model);
    model.pointer().setHovered(shot.hovered);
    model.pointer().setSelected(shot.selected);
    model.bubbles().setPrompt(shot.prompt);

    MotionStore motion; // no animator: everything at rest
    const DesktopRootView root{CabinetFrame::of(model), motion, false};
    QImage image = canvasImage(root.size(), scale);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Canvas canvas(painter);
    if (shot.wallpaper)
        canvas.fillRect(QRectF(QPointF(0, 0), root.size()), ground(*shot.wallpaper));
    root.paint(canvas);
    return image;
}

} // namespace SceneShot
