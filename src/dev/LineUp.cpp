/*
 * Draws rows of captioned cabinets into one image. Each picture takes two passes: the first builds
 * a Cell with its own settings and model for each enum value, the second draws cell i at i times
 * the cell width, once the number of cells has fixed the image's size. Scenes are drawn in their
 * own coordinates and fitted into the cell by moving, scaling and clipping the canvas, while
 * captions are drawn outside those transforms and keep their full size. A null image is returned
 * before a painter is opened on it.
 */
#include "dev/LineUp.h"

#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/scene/CabinetScene.h"
#include "dev/SceneShot.h"
#include "draw/Canvas.h"
#include "draw/Color.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <QPainter>
#include <QPainterPath>

#include <memory>
#include <vector>

namespace {

// One cabinet of a line-up with the settings it was made from.
struct Cell {
    QString caption;
    // On the heap so that its address stays the same when the vector of cells grows and moves
    // them: makeModel() hands *prefs to the model. Declared before the model, it is also destroyed
    // after it.
    std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>();
    std::unique_ptr<CabinetModel> model;

    void makeModel(QList<ShelfFile> files, QList<Binder> binders)
    {
        auto shelf = std::make_unique<ShelfStore>(std::move(files), std::move(binders));
        auto locker = std::make_unique<Locker>(Locker::State::locked, QList<ShelfFile>{}, Paths::previewRoot());
        model = std::make_unique<CabinetModel>(*prefs, std::move(shelf), std::move(locker), std::make_shared<ManualModelClock>());
        model->setReduceMotion([] { return false; });
    }
};

TextStyle captionStyle(const QColor& ink)
{
    TextStyle style = TextStyle::system(13, QFont::DemiBold, ink);
    style.lineLimit = 1;
    return style;
}

double lineHeight(const TextStyle& style)
{
    // The sample has a capital and a descender. Its height is needed before any caption is drawn,
    // because the image is sized from it.
    return FittedText(QStringLiteral("Ag"), style, QSizeF(0, 0)).usedSize().height();
}

// The caption centred under a cell of that width, its top at `top`.
void drawCaption(Canvas& canvas, const QString& caption, const TextStyle& style, double cellLeft, double cellWidth, double top)
{
    const FittedText text(caption, style, QSizeF(0, 0));
    // An 80-point caption in a 300-point cell starts 110 points in; one wider than the cell would
    // overhang both sides equally.
    canvas.text(text, {cellLeft + (cellWidth - text.usedSize().width()) / 2, top});
}

void drawScene(Canvas& canvas, const CabinetModel& model, bool night)
{
    MotionStore motion; // no animator: at rest
    const DrawPass pass{CabinetFrame::of(model), motion, model.clock().now(), night, false};
    CabinetScene{pass}.paint(canvas);
}

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

} // namespace

namespace LineUp {

QString caption(PlantKind kind)
{
    // Without a default label a compiler can warn of a new kind that has no caption; the empty
    // return is for values outside the enum.
    switch (kind) {
    case PlantKind::moneyPlant: return QStringLiteral("Money plant");
    case PlantKind::snakePlant: return QStringLiteral("Snake plant");
    case PlantKind::cactus: return QStringLiteral("Cactus");
    case PlantKind::none: return QStringLiteral("No plant");
    }
    return {};
}

QString caption(Lamp lamp)
{
    switch (lamp) {
    case Lamp::amber: return QStringLiteral("Amber");
    case Lamp::daylight: return QStringLiteral("Daylight");
    case Lamp::rose: return QStringLiteral("Rose");
    case Lamp::moonlight: return QStringLiteral("Moonlight");
    }
    return {};
}

QImage plants()
{
    constexpr double cellWidth = 300;
    constexpr double strip = 160;
    constexpr double below = 12;
    // The strip is the middle 300 points of the design canvas's top 160.
    constexpr double stripLeft = (CabinetScene::size.width() - cellWidth) / 2;

    std::vector<Cell> cells;
    for (const PlantKind kind : allCases<PlantKind>()) {
        // This reference holds only until the next emplace_back, which may move the cells.
        Cell& cell = cells.emplace_back();
        cell.caption = caption(kind);
        cell.prefs->setPlant(kind);
        cell.makeModel({}, {});
    }
    const TextStyle style = captionStyle(hexColor(dayInk));
    const QSizeF points(cellWidth * double(cells.size()), strip + lineHeight(style) + below);
    QImage image = SceneShot::canvasImage(points, 2);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Canvas canvas(painter);
    canvas.fillRect(QRectF(QPointF(0, 0), points), hexColor(dayGround));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double left = cellWidth * double(i);
        // Read from the inside out: the scene is shifted so that its middle 300 points start at
        // the cell's left edge, cut to 300 x 160, then shrunk to 0.8 about the cell's centre. The
        // strip ends up 240 x 128 points, with 30 free at each side and 16 above and below.
        canvas.moved({left, 0}, [&](Canvas& cellCanvas) {
            cellCanvas.scaled(0.8, 0.8, {cellWidth / 2, strip / 2}, [&](Canvas& scaled) {
                scaled.clipped(rectPath({0, 0, cellWidth, strip}), [&](Canvas& clipped) {
                    clipped.moved({-stripLeft, 0}, [&](Canvas& scene) { drawScene(scene, *cells[i].model, false); });
                });
            });
        });
        drawCaption(canvas, cells[i].caption, style, left, cellWidth, strip);
    }
    return image;
}

QImage lamps(const ShotFixtures& fixtures, bool night, double scale)
{
    constexpr double cellWidth = 280;
    constexpr double sceneHeight = 325;
    constexpr double above = 10;
    constexpr double below = 14;

    std::vector<Cell> cells;
    for (const Lamp lamp : allCases<Lamp>()) {
        Cell& cell = cells.emplace_back();
        cell.caption = caption(lamp);
        cell.prefs->setLamp(lamp);
        // Settings are made before the model; the doors can be opened only after it, since they
        // belong to it.
        cell.prefs->setFinish(night ? Finish::slate : Finish::sage);
        cell.makeModel(fixtures.fourPapers, fixtures.binders);
        cell.model->doors().setState(DoorState::open);
    }
    const TextStyle style = captionStyle(night ? QColor::fromRgbF(1, 1, 1, float(nightInkOpacity)) : hexColor(dayInk));
    // Four lamps give a width of 4 x 280 = 1120 points; the caption's line height is added between
    // the scene and the bottom margin.
    const QSizeF points(cellWidth * double(cells.size()), above + sceneHeight + lineHeight(style) + below);
    QImage image = SceneShot::canvasImage(points, scale);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Canvas canvas(painter);
    canvas.fillRect(QRectF(QPointF(0, 0), points), hexColor(night ? nightGround : dayGround));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double left = cellWidth * double(i);
        canvas.moved({left, above}, [&](Canvas& cellCanvas) {
            // Half of the 560 x 650 design canvas is 280 x 325, exactly the cell's scene area, so
            // no shift or clip is applied here.
            cellCanvas.scaled(0.5, 0.5, {0, 0}, [&](Canvas& scene) { drawScene(scene, *cells[i].model, night); });
        });
        drawCaption(canvas, cells[i].caption, style, left, cellWidth, above + sceneHeight);
    }
    return image;
}

} // namespace LineUp
