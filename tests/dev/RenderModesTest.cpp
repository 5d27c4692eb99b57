#include "PlatePlaces.h"
#include "RenderRun.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PlatePlaces::array;

QSize sizeOf(const QString& path)
{
    return QImage(path).size();
}

// One run of the site plates into a scratch folder, read from every side by one test: under
// ctest each test is a process of its own, and the run is the costly part. The folder already
// holds files of the same names as a layer and the manifest, which the run replaces.
struct SitePlatesRun {
    SitePlatesRun()
    {
        QDir().mkpath(folder());
        for (const QString& name : {QStringLiteral("key.png"), QStringLiteral("manifest.json")}) {
            QFile stale(file(name));
            if (stale.open(QIODevice::WriteOnly))
                stale.write("left from an earlier run, and longer than nothing at all");
        }
        run = RenderRun::in(temp.path(), {QStringLiteral("--site-plates"), QStringLiteral("plates")});
    }

    QString folder() const { return temp.filePath(QStringLiteral("plates")); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }

    QTemporaryDir temp;
    RenderRun run;
};

void printsTheCountOfFiftyLayersAndWritesEachAtItsSize(const SitePlatesRun& plates)
{
    const RenderRun& run = plates.run;
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("50 layers \u2192 ") + plates.folder() + u'\n');
    EXPECT_EQ(run.err, QString());
    for (const QString& name : PlatePlaces::names())
        EXPECT_EQ(sizeOf(plates.file(name + QStringLiteral(".png"))), PlatePlaces::pixelsOf(name)) << name.toStdString();
    EXPECT_EQ(QDir(plates.folder()).entryList(QDir::Files).size(), 51);
    EXPECT_EQ(sizeOf(plates.file(QStringLiteral("locker-shell-xl.png"))), QSize(1088, 1072));
}

void manifestPlacesEveryLayerAndNamesThePivots(const SitePlatesRun& plates)
{
    QFile manifestFile(plates.file(QStringLiteral("manifest.json")));
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
    EXPECT_EQ(manifest.keys(), (QStringList{QStringLiteral("canvas"), QStringLiteral("layers"), QStringLiteral("pivots"),
                                            QStringLiteral("scale"), QStringLiteral("scales")}));
    EXPECT_EQ(manifest[QStringLiteral("scale")], QJsonValue(3));
    EXPECT_EQ(manifest[QStringLiteral("scales")].toObject(), (QJsonObject{{QStringLiteral("-xl"), 8}}));
    EXPECT_EQ(manifest[QStringLiteral("canvas")].toArray(), array({560, 650}));

    const QJsonObject layers = manifest[QStringLiteral("layers")].toObject();
    EXPECT_EQ(layers.size(), 50);
    ASSERT_FALSE(layers.isEmpty());
    EXPECT_EQ(layers.begin().key(), QStringLiteral("door-left-front-cream"));
    for (const QString& name : PlatePlaces::names())
        EXPECT_EQ(layers[name].toArray(), PlatePlaces::of(name).rect) << name.toStdString();
    EXPECT_EQ(layers[QStringLiteral("locker-shell-xl")].toArray(), array({280, 268, 136, 134}));

    EXPECT_EQ(manifest[QStringLiteral("pivots")].toObject(),
              (QJsonObject{{QStringLiteral("key"), array({299, 404})},
                           {QStringLiteral("plant-moneyPlant"), array({206, 74.9})},
                           {QStringLiteral("plant-snakePlant"), array({206, 78})},
                           {QStringLiteral("plant-cactus"), array({206, 78})},
                           {QStringLiteral("wobble"), array({206, 106})}}));
}

// Nothing is drawn behind a layer: the corners of these pictures lie outside every part, while
// the carcass's middle, design point (280, 300), is solid paint.
void platesAreTransparentAroundTheirPart(const SitePlatesRun& plates)
{
    for (const char* layer : {"shadow", "frame-sage", "interior-cream", "light-over-rose", "ref-closed", "key",
                              "plant-cactus-pot"}) {
        const QImage image(plates.file(QLatin1String(layer) + QStringLiteral(".png")));
        ASSERT_FALSE(image.isNull()) << layer;
        const QRect all = image.rect();
        for (const QPoint corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
            EXPECT_EQ(image.pixelColor(corner).alpha(), 0) << layer;
    }
    for (const char* layer : {"frame-sage", "ref-closed"})
        EXPECT_EQ(QImage(plates.file(QLatin1String(layer) + QStringLiteral(".png"))).pixelColor(280 * 3, 300 * 3).alpha(), 255)
            << layer;
}

} // namespace

TEST(SitePlates, RunWritesFiftyLayersAndTheirManifest)
{
    const SitePlatesRun plates;
    printsTheCountOfFiftyLayersAndWritesEachAtItsSize(plates);
    manifestPlacesEveryLayerAndNamesThePivots(plates);
    platesAreTransparentAroundTheirPart(plates);
}

TEST(IconRun, WritesTheIconAndItsThemeSizesAndPrintsOneLine)
{
    QTemporaryDir temp;
    // A relative folder counts from the working directory; the printed path is absolute.
    const RenderRun run = RenderRun::in(temp.path(), {QStringLiteral("--icon"), QStringLiteral("art/icon")});
    const QString folder = temp.filePath(QStringLiteral("art/icon"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, folder + QStringLiteral("/icon.png\n"));
    EXPECT_EQ(run.err, QString());
    for (const int pixels : {48, 128, 256, 512})
        EXPECT_EQ(sizeOf(QDir(folder).filePath(QStringLiteral("icon-%1.png").arg(pixels))), QSize(pixels, pixels));

    const QImage icon(QDir(folder).filePath(QStringLiteral("icon.png")));
    ASSERT_EQ(icon.size(), QSize(1024, 1024));
    // 20 points below the tile's top edge: the tile's gradient from #34414C (top) to #1C232B (bottom,
    // 824 lower), out of reach of the glow (radius 360 about (512, 502)) and above the cabinet.
    EXPECT_LE(distance(icon.pixelColor(512, 120), mixed(0x34414C, 0x1C232B, 20.0 / 824)), 2);
    // The 100-point margin is transparent beyond the shadow's reach: blur radius 14 (a standard
    // deviation of 7; 3 of them and 2 more) around the tile (100 to 924) moved 10 down.
    EXPECT_EQ(visibleIn(icon, QRect(0, 0, 1024, 76)), 0);
    EXPECT_EQ(visibleIn(icon, QRect(0, 0, 76, 1024)), 0);
    EXPECT_EQ(visibleIn(icon, QRect(948, 0, 76, 1024)), 0);
    EXPECT_EQ(visibleIn(icon, QRect(0, 958, 1024, 66)), 0);
    EXPECT_GT(icon.pixelColor(512, 940).alpha(), 0) << "the shadow under the tile";
}

TEST(DMGBackgroundRun, WritesBothScalesIntoTheDefaultFolderAndPrintsTwoLines)
{
    QTemporaryDir temp;
    const RenderRun run = RenderRun::in(temp.path(), {QStringLiteral("--dmg-background")});
    const QString folder = temp.filePath(QStringLiteral("dmg-background"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.outLines(), (QStringList{folder + QStringLiteral("/background.png"),
                                           folder + QStringLiteral("/background@2x.png")}));
    EXPECT_EQ(run.err, QString());

    for (const int scale : {1, 2}) {
        const QImage image(QDir(folder).filePath(scale == 1 ? QStringLiteral("background.png")
                                                            : QStringLiteral("background@2x.png")));
        ASSERT_EQ(image.size(), QSize(640 * scale, 400 * scale));
        EXPECT_EQ(image.pixelColor(4 * scale, 4 * scale), hex(0xF3F0EB));
        // The curve's highest point, (320, 167), under its 2.5-point stroke.
        EXPECT_LE(distance(image.pixelColor(320 * scale, 166 * scale + scale / 2), hex(0xA9502E)), 3) << scale;
    }
}

// A folder that cannot be made: every file is said on stderr with its path, nothing is printed as
// written and the run fails.
TEST(RenderModes, UnwritableFolderClaimsNothingAndFails)
{
    QTemporaryDir temp;
    QFile blocker(temp.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = temp.filePath(QStringLiteral("blocker/out"));

    struct Case {
        const char* option;
        QStringList files;
        QString out;
    };
    QStringList plates;
    for (const QString& name : PlatePlaces::names())
        plates.append(name + QStringLiteral(".png"));
    plates.append(QStringLiteral("manifest.json"));
    QStringList tour;
    for (const char* suffix : {"", "-dark"}) {
        for (const char* page : {"1-meet", "2-put-away", "3-put-away-done", "4-take-out", "5-locker", "6-yours"}) {
            const QString name = QLatin1String(page) + QLatin1String(suffix) + QStringLiteral(".png");
            tour.append({name, QStringLiteral("stage-") + name});
        }
    }
    const QList<Case> cases{
        {"--site-plates", plates, QStringLiteral("0 layers \u2192 ") + folder + u'\n'},
        {"--icon",
         {QStringLiteral("icon.png"), QStringLiteral("icon-16.png"), QStringLiteral("icon-24.png"), QStringLiteral("icon-32.png"),
          QStringLiteral("icon-48.png"), QStringLiteral("icon-64.png"), QStringLiteral("icon-128.png"),
          QStringLiteral("icon-256.png"), QStringLiteral("icon-512.png")},
         QString()},
        {"--dmg-background", {QStringLiteral("background.png"), QStringLiteral("background@2x.png")}, QString()},
        {"--welcome-shots", tour, QString()},
    };
    for (const Case& c : cases) {
        const RenderRun run = RenderRun::in(temp.path(), {QLatin1String(c.option), folder});
        EXPECT_NE(run.status, 0) << c.option;
        EXPECT_EQ(run.out, c.out) << c.option;
        const QStringList lines = run.errLines();
        ASSERT_EQ(lines.size(), c.files.size()) << c.option << ": " << run.err.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Tavelin couldn't write ") + folder + u'/' + c.files[i] + u':'))
                << lines[i].toStdString();
    }
}

// One layer alone cannot be written (a folder stands where its file goes): the run fails, names
// that file, and neither the count nor the manifest claims it; every other layer is there.
TEST(SitePlates, ALayerThatCannotBeWrittenIsNeitherCountedNorListed)
{
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("plates"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/key.png")));
    const RenderRun run = RenderRun::in(temp.path(), {QStringLiteral("--site-plates"), folder});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, QStringLiteral("49 layers \u2192 ") + folder + u'\n');
    const QStringList lines = run.errLines();
    ASSERT_EQ(lines.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Tavelin couldn't write ") + folder + QStringLiteral("/key.png:")))
        << lines.first().toStdString();

    QFile manifestFile(QDir(folder).filePath(QStringLiteral("manifest.json")));
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
    const QJsonObject layers = QJsonDocument::fromJson(manifestFile.readAll()).object()[QStringLiteral("layers")].toObject();
    EXPECT_EQ(layers.size(), 49);
    EXPECT_FALSE(layers.contains(QStringLiteral("key")));
    for (const QString& name : PlatePlaces::names()) {
        if (name != QStringLiteral("key")) {
            EXPECT_TRUE(QFileInfo(QDir(folder).filePath(name + QStringLiteral(".png"))).isFile()) << name.toStdString();
        }
    }
}
