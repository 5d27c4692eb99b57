/*
 * Cuts the cabinet into named pictures and writes them out with a manifest. layers() only gathers
 * descriptions: a name, a rectangle, a scale and a closure that paints. render() then goes through
 * them in order, has picture() run each closure on a blank image, saves the result through
 * ShotList and records the layer in the manifest once its file is written. The manifest is written
 * last, when it is known which layers made it. Since the closures run long after the functions
 * that built them have returned, they hold what they need by value.
 */
#include "dev/SitePlates.h"

#include "cabinet/views/door/HangingKey.h"
#include "cabinet/views/door/LeftDoorFront.h"
#include "cabinet/views/door/LeftDoorInside.h"
#include "cabinet/views/door/RightDoorFront.h"
#include "cabinet/views/door/RightDoorInside.h"
#include "cabinet/views/interior/Interior.h"
#include "cabinet/views/locker/LockerDoorFront.h"
#include "cabinet/views/locker/LockerDoorInside.h"
#include "cabinet/views/locker/LockerView.h"
#include "cabinet/views/plant/PlantDrawing.h"
#include "cabinet/views/scene/CabinetScene.h"
#include "cabinet/views/scene/CabinetShell.h"
#include "cabinet/views/scene/FloorShadow.h"
#include "cabinet/views/scene/Legs.h"
#include "cabinet/views/scene/OakTop.h"
#include "cabinet/views/scene/Plinth.h"
#include "desktop/SampleCabinet.h"
#include "dev/PlateGeometry.h"
#include "dev/PlateManifest.h"
#include "dev/SceneShot.h"
#include "dev/ShotList.h"
#include "files/FileKind.h"
#include "paths/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace SitePlates {
namespace {

using Cabinet = std::shared_ptr<const SampleCabinet>;

constexpr int base = PlateManifest::scale;

const QString doorNote = QStringLiteral("passport: locker\nresume: Work\nwifi: Home\ntax returns: Tax");
const QString sampleFolder = QStringLiteral("/tmp/tavelin-site");

QDateTime dated(qsizetype index)
{
    return QDateTime::fromSecsSinceEpoch(index, Qt::UTC);
}

// A cabinet of sample binders in that look, with a locker in that state holding those papers.
Cabinet cabinet(Finish finish, Lamp lamp, DoorState doors, Locker::State locker = Locker::State::locked,
                const QList<ShelfFile>& lockerFiles = {})
{
    // Shared ownership lets a closure keep its cabinet alive after the builder has returned, and
    // lets several layers draw the same one, as the two in addLamp() do.
    return std::make_shared<const SampleCabinet>(
        SampleCabinet::Setup{finish, lamp, doors, sampleBinders(), locker, lockerFiles});
}

// The names are joined to a Locker folder under the preview root's support folder, and the three
// papers are dated 0, 1 and 2 seconds into 1970.
QList<ShelfFile> lockerSamples()
{
    return samples({QStringLiteral("Passport scan.pdf"), QStringLiteral("PAN card.jpg"),
                    QStringLiteral("Birth certificate.pdf")},
                   QDir(Paths::support(Paths::previewRoot())).filePath(QStringLiteral("Locker")));
}

// An interior of the cabinet with only those parts, in its place on the canvas.
Canvas::Painting interior(Cabinet cabinet, Finish finish, InteriorParts parts)
{
    // Captures the cabinet by value, which keeps it alive, and asks it for a pass only when the
    // layer is painted. The move puts the interior's own origin at its place on the full canvas,
    // so that the layer lines up with the frame.
    return [cabinet, finish, parts](Canvas& canvas) {
        const DrawPass pass = cabinet->pass();
        canvas.moved(PlateGeometry::interior.topLeft(), [&](Canvas& c) { Interior{pass, finish, parts}.paint(c); });
    };
}

// Adds six layers for one finish, each name ending in the finish's raw value, so the finishes do
// not overwrite each other's files.
void addFinish(QList<PlateLayer>& layers, Finish finish)
{
    const QString suffix = rawValue(finish);
    // Painted from back to front: the shell comes last and covers what it overlaps. The legs,
    // plinth and top are drawn straight onto the canvas, while the shell has to be moved to its
    // place first.
    layers.append({QStringLiteral("frame-") + suffix, PlateGeometry::canvas, base, [finish](Canvas& canvas) {
                       Legs{}.paint(canvas);
                       Plinth{finish}.paint(canvas);
                       OakTop{}.paint(canvas);
                       canvas.moved(PlateGeometry::shell.topLeft(), [&](Canvas& c) { CabinetShell{finish}.paint(c); });
                   }});
    // Only the structure is drawn here. The lamp's light comes in separate layers from addLamp(),
    // so an interior is needed per finish but not per lamp.
    layers.append({QStringLiteral("interior-") + suffix, PlateGeometry::canvas, base,
                   interior(cabinet(finish, Lamp::amber, DoorState::closed), finish, InteriorPart::structure)});
    // The door layers are only as large as a door, and their pictures start at the door's own
    // corner, so these closures need no move.
    layers.append({QStringLiteral("door-left-front-") + suffix, PlateGeometry::leftDoor, base,
                   [finish](Canvas& canvas) { LeftDoorFront{finish}.paint(canvas); }});
    layers.append({QStringLiteral("door-right-front-") + suffix, PlateGeometry::rightDoor, base,
                   [finish](Canvas& canvas) { RightDoorFront{finish, 0, false}.paint(canvas); }});
    // The insides are drawn with the amber lamp for every finish; no layer shows them under
    // another lamp.
    layers.append({QStringLiteral("door-left-inside-") + suffix, PlateGeometry::leftDoor, base,
                   [finish](Canvas& canvas) { LeftDoorInside{finish, Lamp::amber, doorNote, false}.paint(canvas); }});
    layers.append({QStringLiteral("door-right-inside-") + suffix, PlateGeometry::rightDoor, base,
                   [finish](Canvas& canvas) { RightDoorInside{finish, Lamp::amber, false}.paint(canvas); }});
}

// Adds the light below and the light above the cabinet's contents as two layers sharing one open
// cabinet. They are made with the sage finish alone, once per lamp and not once per pairing of
// lamp and finish.
void addLamp(QList<PlateLayer>& layers, Lamp lamp)
{
    const Cabinet lit = cabinet(Finish::sage, lamp, DoorState::open);
    layers.append({QStringLiteral("light-under-") + rawValue(lamp), PlateGeometry::canvas, base,
                   interior(lit, Finish::sage, InteriorPart::lightUnder)});
    layers.append({QStringLiteral("light-over-") + rawValue(lamp), PlateGeometry::canvas, base,
                   interior(lit, Finish::sage, InteriorPart::lightOver)});
}

// Called once per scale. The suffix must differ between the calls, or the second set of four
// pictures would replace the files of the first.
void addLocker(QList<PlateLayer>& layers, const QString& suffix, int scale)
{
    const Cabinet open = cabinet(Finish::sage, Lamp::amber, DoorState::open, Locker::State::unlocked, lockerSamples());
    // The plate's rectangle differs from the locker's, so this is where the locker starts within
    // its plate. Were the locker at (100, 80) and the plate at (92, 70), it would be drawn from
    // (8, 10).
    const QPointF inset = PlateGeometry::locker.topLeft() - PlateGeometry::lockerPlate.topLeft();
    layers.append({QStringLiteral("locker-shell") + suffix, PlateGeometry::lockerPlate, scale, [open, inset](Canvas& canvas) {
                       const DrawPass pass = open->pass();
                       canvas.moved(inset, [&](Canvas& c) { LockerView{pass, pass.frame.locker, pass.frame.pointer, false, false, true}.paint(c); });
                   }});
    layers.append({QStringLiteral("locker-door-locked") + suffix, PlateGeometry::lockerDoor, scale,
                   [](Canvas& canvas) { LockerDoorFront{Locker::State::locked}.paint(canvas); }});
    layers.append({QStringLiteral("locker-door-open") + suffix, PlateGeometry::lockerDoor, scale,
                   [](Canvas& canvas) { LockerDoorFront{Locker::State::unlocked}.paint(canvas); }});
    layers.append({QStringLiteral("locker-door-inside") + suffix, PlateGeometry::lockerDoor, scale,
                   [](Canvas& canvas) { LockerDoorInside{}.paint(canvas); }});
}

void addPlant(QList<PlateLayer>& layers, PlantKind kind)
{
    // Leaves and pot become two layers over the same rectangle, so they fit together when stacked.
    // The closure copies the part, because the pair it comes from is gone once the loop ends.
    for (const auto& [part, suffix] : {std::pair{PlantDrawing::Part::leaves, "leaves"}, std::pair{PlantDrawing::Part::pot, "pot"}})
        layers.append({QStringLiteral("plant-%1-%2").arg(rawValue(kind), QLatin1String(suffix)), PlateGeometry::plant, base,
                       [kind, part](Canvas& canvas) { PlantDrawing{kind, part}.paint(canvas); }});
}

// Paints a layer on an image of its rectangle's size times its scale, with (0, 0) at the
// rectangle's top-left corner. The rectangle's position plays no part here; it only reaches the
// manifest.
QImage picture(const PlateLayer& layer)
{
    QImage image = SceneShot::canvasImage(layer.rect.size(), layer.scale);
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Canvas canvas(painter);
    layer.paint(canvas);
    return image;
}

// Replaces the manifest; a failure is said on stderr with the path.
bool writeManifest(const PlateManifest& manifest, const QString& path)
{
    const QByteArray text = manifest.text();
    QFile file(path);
    // A short write counts as a failure. The file may still hold bytes in its own buffer after
    // write(), so flush() pushes them out while the result can be checked, and the error is read
    // once more after close(), which can fail too.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() && file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    std::fprintf(stderr, "Tavelin couldn't write %s: %s\n", path.toLocal8Bit().constData(),
                 file.errorString().toLocal8Bit().constData());
    return false;
}

// One layer with the whole scene in it, on the same canvas and at the same scale as the frame
// layers, but with the doors in the given state.
PlateLayer reference(const QString& name, DoorState doors)
{
    const Cabinet shown = cabinet(Finish::sage, Lamp::amber, doors);
    return {name, PlateGeometry::canvas, base, [shown](Canvas& canvas) {
                const DrawPass pass = shown->pass();
                CabinetScene{pass}.paint(canvas);
            }};
}

} // namespace

bool render(const QString& folder)
{
    // The result is not checked here: if the folder cannot be made, the writes below fail and turn
    // the answer to false.
    QDir().mkpath(folder);
    ShotList files(folder);
    PlateManifest manifest;
    bool complete = true;
    // A layer that fails does not end the run; the rest are still drawn and only the final answer
    // changes.
    for (const PlateLayer& layer : layers()) {
        switch (files.write(picture(layer), layer.name)) {
        case PngWrite::written:
            // Recorded only after its file is written, so the manifest lists no layer whose
            // picture failed in this run.
            manifest.record(layer.name, layer.rect);
            break;
        case PngWrite::noData:
            std::fprintf(stdout, "failed: %s\n", layer.name.toLocal8Bit().constData());
            complete = false;
            break;
        case PngWrite::failed:
            complete = false;
            break;
        }
    }
    // writeManifest() has to stand left of the &&. The other way round, one failed layer would
    // make complete false and the manifest would not be written at all.
    complete = writeManifest(manifest, QDir(files.folder()).filePath(QStringLiteral("manifest.json"))) && complete;
    std::fprintf(stdout, "%lld layers \u2192 %s\n", qlonglong(manifest.count()), files.folder().toLocal8Bit().constData());
    std::fflush(stdout);
    return complete;
}

QList<ShelfFile> samples(const QStringList& names, const QString& folder)
{
    QList<ShelfFile> files;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = QDir(folder).filePath(names.at(i));
        // Passes false for every name, so one without an extension still counts as a paper and not
        // as a folder.
        files.append({path, names.at(i), fileKindOf(path, false), dated(i)});
    }
    return files;
}

// Builds the binders from a fixed list of 14 papers: two, four, none, one and seven. Each binder's
// papers lie in a folder of its name, and their dates start again at 0 in every binder.
QList<Binder> sampleBinders()
{
    struct Sample {
        QString name;
        int color;
        QStringList papers;
    };
    const QList<Sample> list{
        {QStringLiteral("IDs"), 4, {QStringLiteral("Passport scan.pdf"), QStringLiteral("Driving licence.pdf")}},
        {QStringLiteral("Tax"), 0,
         {QStringLiteral("Form 16.pdf"), QStringLiteral("Tax return 2025.pdf"), QStringLiteral("Rent receipts.pdf"),
          QStringLiteral("Investment proofs.pdf")}},
        {QStringLiteral("Bills"), 1, {}},
        {QStringLiteral("Work"), 2, {QStringLiteral("Offer letter.pdf")}},
        {QStringLiteral("Home"), 3,
         {QStringLiteral("Wi-Fi.txt"), QStringLiteral("Electricity bill.pdf"), QStringLiteral("Insurance.pdf"),
          QStringLiteral("Car papers.pdf"), QStringLiteral("Society NOC.pdf"), QStringLiteral("Moving checklist.txt"),
          QStringLiteral("Floor plan.png")}},
    };
    QList<Binder> binders;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString path = QDir(sampleFolder).filePath(list.at(i).name);
        binders.append({path, list.at(i).name, list.at(i).color, dated(i), samples(list.at(i).papers, path)});
    }
    return binders;
}

// Gives 50 layers: the shadow, 4 finishes of six, 4 lamps of two, 2 locker sets of four, the key,
// 3 plants of two and 2 references. Nothing is painted yet, but the sample cabinets are already
// made. Names must stay unique, as each becomes a file name.
QList<PlateLayer> layers()
{
    QList<PlateLayer> layers;
    layers.append({QStringLiteral("shadow"), PlateGeometry::canvas, base, [](Canvas& canvas) { FloorShadow{1}.paint(canvas); }});
    for (const Finish finish : {Finish::sage, Finish::terracotta, Finish::cream, Finish::slate})
        addFinish(layers, finish);
    for (const Lamp lamp : {Lamp::amber, Lamp::daylight, Lamp::rose, Lamp::moonlight})
        addLamp(layers, lamp);
    addLocker(layers, QString(), PlateManifest::scale);
    addLocker(layers, QString::fromLatin1(PlateManifest::largeSuffix), PlateManifest::largeScale);
    // Moved in by the margin both ways, so the key does not start right at the plate's top and
    // left edges.
    layers.append({QStringLiteral("key"), PlateGeometry::keyPlate, base, [](Canvas& canvas) {
                       canvas.moved(QPointF(PlateGeometry::keyMargin, PlateGeometry::keyMargin),
                                    [](Canvas& c) { HangingKey{}.paint(c); });
                   }});
    for (const PlantKind kind : {PlantKind::moneyPlant, PlantKind::snakePlant, PlantKind::cactus})
        addPlant(layers, kind);
    layers.append(reference(QStringLiteral("ref-closed"), DoorState::closed));
    layers.append(reference(QStringLiteral("ref-open"), DoorState::open));
    return layers;
}

} // namespace SitePlates
