/*
 * Checks the plates drawn for the site: the list of layers, the sample binders shown in them and
 * the manifest that records where layers lie. Layers are compared with the separate table in
 * PlatePlaces, so a changed place, scale or order in one has to be matched in the other. The
 * manifest is checked both as parsed JSON and as raw text, because parsing hides the order and
 * spelling of what was written.
 */
#include "dev/PlateManifest.h"
#include "dev/SitePlates.h"

#include "PlatePlaces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using PlatePlaces::array;

TEST(SitePlates, FiftyLayersInTheirOrderEachAtItsPlaceAndScale)
{
    const QStringList expected = PlatePlaces::names();
    ASSERT_EQ(expected.size(), 50);

    const QList<PlateLayer> layers = SitePlates::layers();
    QStringList names;
    for (const PlateLayer& layer : layers) {
        names.append(layer.name);
        // Turned into a JSON array to have the same form as the table's entry, so the two compare
        // directly.
        const QJsonArray rect = array({layer.rect.x(), layer.rect.y(), layer.rect.width(), layer.rect.height()});
        EXPECT_EQ(rect, PlatePlaces::of(layer.name).rect) << layer.name.toStdString();
        EXPECT_EQ(layer.scale, PlatePlaces::isLarge(layer.name) ? 8 : 3) << layer.name.toStdString();
        EXPECT_EQ(layer.pixelSize(), PlatePlaces::pixelsOf(layer.name)) << layer.name.toStdString();
        // Only checks that a paint function is set; nothing is drawn here.
        EXPECT_TRUE(bool(layer.paint)) << layer.name.toStdString();
    }
    // Comparing the whole list at the end catches a missing, extra, repeated or misplaced layer in
    // one go.
    EXPECT_EQ(names, expected);
}

TEST(SitePlates, SampleBindersAndPapersKeepTheirOrderByDate)
{
    const QList<Binder> binders = SitePlates::sampleBinders();
    // Stops here if the count is wrong, since the loop and binders[4] below index by position.
    ASSERT_EQ(binders.size(), 5);
    const QList<std::pair<QString, int>> expected{{QStringLiteral("IDs"), 4}, {QStringLiteral("Tax"), 0},
                                                  {QStringLiteral("Bills"), 1}, {QStringLiteral("Work"), 2},
                                                  {QStringLiteral("Home"), 3}};
    // Runs parallel to the names above: IDs has 2 papers, Tax 4, Bills none, Work 1 and Home 7.
    const QList<qsizetype> paperCounts{2, 4, 0, 1, 7};
    for (qsizetype i = 0; i < binders.size(); ++i) {
        EXPECT_EQ(binders[i].name, expected[i].first);
        EXPECT_EQ(binders[i].color, expected[i].second);
        EXPECT_EQ(binders[i].path, QStringLiteral("/tmp/tavelin-site/") + expected[i].first);
        // The creation time is the index in seconds since the epoch, so the dates rise in list
        // order and no two are equal.
        EXPECT_EQ(binders[i].created.toSecsSinceEpoch(), i);
        EXPECT_EQ(binders[i].files.size(), paperCounts[i]);
    }
    const QList<ShelfFile>& home = binders[4].files;
    EXPECT_EQ(home[0].path, QStringLiteral("/tmp/tavelin-site/Home/Wi-Fi.txt"));
    EXPECT_EQ(home[0].kind, FileKind::text);
    EXPECT_EQ(home[6].name, QStringLiteral("Floor plan.png"));
    EXPECT_EQ(home[6].kind, FileKind::image);
    EXPECT_EQ(home[6].added.toSecsSinceEpoch(), 6);
}

TEST(PlateManifest, ListsOnlyRecordedLayersSortedWithScalesCanvasAndPivots)
{
    PlateManifest manifest;
    // Recorded in the opposite of alphabetical order, so the sorting has something to do.
    manifest.record(QStringLiteral("key"), QRectF(285, 397, 28, 72));
    manifest.record(QStringLiteral("door-left-front-sage"), QRectF(133, 125, 147, 424));
    EXPECT_EQ(manifest.count(), 2);

    const QByteArray text = manifest.text();
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(json.keys(), (QStringList{QStringLiteral("canvas"), QStringLiteral("layers"), QStringLiteral("pivots"),
                                        QStringLiteral("scale"), QStringLiteral("scales")}));
    EXPECT_EQ(json[QStringLiteral("scale")], QJsonValue(3));
    EXPECT_EQ(json[QStringLiteral("scales")].toObject(), (QJsonObject{{QStringLiteral("-xl"), 8}}));
    EXPECT_EQ(json[QStringLiteral("canvas")].toArray(), array({560, 650}));
    const QJsonObject layers = json[QStringLiteral("layers")].toObject();
    EXPECT_EQ(layers.keys(), (QStringList{QStringLiteral("door-left-front-sage"), QStringLiteral("key")}));
    EXPECT_EQ(layers[QStringLiteral("key")].toArray(), array({285, 397, 28, 72}));
    const QJsonObject pivots = json[QStringLiteral("pivots")].toObject();
    // The key's pivot is halfway across its recorded rectangle, 285 + 28 / 2 = 299, and 7 below
    // its top, 397 + 7 = 404. The plant and wobble pivots are listed although no such layer was
    // recorded.
    EXPECT_EQ(pivots, (QJsonObject{{QStringLiteral("key"), array({299, 404})},
                                   {QStringLiteral("plant-moneyPlant"), array({206, 74.9})},
                                   {QStringLiteral("plant-snakePlant"), array({206, 78})},
                                   {QStringLiteral("plant-cactus"), array({206, 78})},
                                   {QStringLiteral("wobble"), array({206, 106})}}));
    // The sorted keys in the text itself, and the money plant's pivot spelled as the decimal it is.
    EXPECT_LT(text.indexOf("\"canvas\""), text.indexOf("\"layers\""));
    // The closing quote in the search keeps "scale" from matching at "scales".
    EXPECT_LT(text.indexOf("\"scale\""), text.indexOf("\"scales\""));
    // The line break right after the digits rules out a longer spelling with rounding digits
    // behind 74.9.
    EXPECT_TRUE(text.contains("74.9\n")) << text.toStdString();
}
