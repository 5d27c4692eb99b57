/*
 * Compares the site's layers, its sample binders and the manifest's JSON with tables written out
 * here. The expected layer names are built in order, and placeOf finds each one's rectangle and
 * picture size by the start of its name. Rectangles are in canvas points and pictures in pixels, 3
 * to a point, or 8 for names ending in -xl. The manifest test records two layers by hand, so it
 * needs no painting.
 */
#include "dev/PlateManifest.h"
#include "dev/SitePlates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Expected and actual numbers both pass through double here, so whole numbers written as integers
// compare equal to a layer's coordinates.
QJsonArray array(std::initializer_list<double> numbers)
{
    QJsonArray values;
    for (const double n : numbers)
        values.append(n);
    return values;
}

// Where each layer sits and how large its picture is, by the canvas table: full-canvas layers, the
// door halves, the locker plate grown by 12, the locker door at the locker's origin + (5, 5), the key
// plate 4 before the keyhole at the right door's origin + (9, 276), the plant on the oak top.
struct Place {
    // The start of the layer names this place is for; an empty one matches every name.
    QString prefix;
    QJsonArray rect;
    int pixelWidth;
    int pixelHeight;
};

// The first match wins, so the empty prefix has to stay last. Worked from the table: the locker
// plate at (280, 268) puts the locker itself 12 further in, at (292, 280), and its door at (297,
// 285). The keyhole is at (280 + 9, 125 + 276) = (289, 401), which puts the key plate at (285,
// 397). Pixel sizes are 3 times the points: 147 by 424 gives 441 by 1272.
const QList<Place> places{
    {QStringLiteral("door-left-"), array({133, 125, 147, 424}), 441, 1272},
    {QStringLiteral("door-right-"), array({280, 125, 147, 424}), 441, 1272},
    {QStringLiteral("locker-shell"), array({280, 268, 136, 134}), 408, 402},
    {QStringLiteral("locker-door-"), array({297, 285, 102, 100}), 306, 300},
    {QStringLiteral("key"), array({285, 397, 28, 72}), 84, 216},
    {QStringLiteral("plant-"), array({156, 16, 100, 100}), 300, 300},
    {QString(), array({0, 0, 560, 650}), 1680, 1950},
};

// The loop finds a place for every name, since the last prefix is empty. The reference points into
// the constant list above and stays valid.
const Place& placeOf(const QString& name)
{
    for (const Place& place : places)
        if (name.startsWith(place.prefix))
            return place;
    return places.last();
}

} // namespace

TEST(SitePlates, FiftyLayersInTheirOrderEachAtItsPlaceAndScale)
{
    // The count adds up as 1 shadow, 4 finishes of 6 layers, 4 lamps of 2, 2 variants of 4 locker
    // layers, 1 key, 3 plants of 2 and 2 reference pictures: 50.
    QStringList expected{QStringLiteral("shadow")};
    for (const char* finish : {"sage", "terracotta", "cream", "slate"})
        for (const char* layer : {"frame-", "interior-", "door-left-front-", "door-right-front-", "door-left-inside-",
                                  "door-right-inside-"})
            expected.append(QLatin1String(layer) + QLatin1String(finish));
    for (const char* lamp : {"amber", "daylight", "rose", "moonlight"})
        expected << QStringLiteral("light-under-") + QLatin1String(lamp) << QStringLiteral("light-over-") + QLatin1String(lamp);
    // All four plain locker layers come before the four extra-large ones; the order counts, as the
    // names are compared as a list.
    for (const char* variant : {"", "-xl"})
        for (const char* layer : {"locker-shell", "locker-door-locked", "locker-door-open", "locker-door-inside"})
            expected.append(QLatin1String(layer) + QLatin1String(variant));
    expected.append(QStringLiteral("key"));
    for (const char* kind : {"moneyPlant", "snakePlant", "cactus"})
        expected << QStringLiteral("plant-%1-leaves").arg(QLatin1String(kind)) << QStringLiteral("plant-%1-pot").arg(QLatin1String(kind));
    expected << QStringLiteral("ref-closed") << QStringLiteral("ref-open");
    ASSERT_EQ(expected.size(), 50);

    const QList<PlateLayer> layers = SitePlates::layers();
    QStringList names;
    for (const PlateLayer& layer : layers) {
        names.append(layer.name);
        const Place& place = placeOf(layer.name);
        const QJsonArray rect = array({layer.rect.x(), layer.rect.y(), layer.rect.width(), layer.rect.height()});
        EXPECT_EQ(rect, place.rect) << layer.name.toStdString();
        // An extra-large layer keeps the rectangle of its plain twin and differs only in pixels.
        // Multiplying by 8 before dividing by 3 keeps whole numbers exact: 408 * 8 / 3 is 1088.
        const bool large = layer.name.endsWith(QStringLiteral("-xl"));
        EXPECT_EQ(layer.scale, large ? 8 : 3) << layer.name.toStdString();
        // An extra-large layer is 8/3 the size of its plain twin.
        const QSize pixels = large ? QSize(place.pixelWidth * 8 / 3, place.pixelHeight * 8 / 3)
                                   : QSize(place.pixelWidth, place.pixelHeight);
        EXPECT_EQ(layer.pixelSize(), pixels) << layer.name.toStdString();
        // Each layer has to carry something to call for its painting; it isn't called here.
        EXPECT_TRUE(bool(layer.paint)) << layer.name.toStdString();
    }
    EXPECT_EQ(names, expected);
}

TEST(SitePlates, SampleBindersAndPapersKeepTheirOrderByDate)
{
    const QList<Binder> binders = SitePlates::sampleBinders();
    ASSERT_EQ(binders.size(), 5);
    const QList<std::pair<QString, int>> expected{{QStringLiteral("IDs"), 4}, {QStringLiteral("Tax"), 0},
                                                  {QStringLiteral("Bills"), 1}, {QStringLiteral("Work"), 2},
                                                  {QStringLiteral("Home"), 3}};
    // Bills is the empty binder and Home, with 7 papers, the fullest.
    const QList<qsizetype> paperCounts{2, 4, 0, 1, 7};
    for (qsizetype i = 0; i < binders.size(); ++i) {
        EXPECT_EQ(binders[i].name, expected[i].first);
        EXPECT_EQ(binders[i].color, expected[i].second);
        EXPECT_EQ(binders[i].path, QStringLiteral("/tmp/tavelin-site/") + expected[i].first);
        // The binders are created one second apart from the epoch on, so sorting them by date
        // gives back this order.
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
    // Recorded against the alphabet, so that the sorted keys below can't come from the order of
    // the calls.
    manifest.record(QStringLiteral("key"), QRectF(285, 397, 28, 72));
    manifest.record(QStringLiteral("door-left-front-sage"), QRectF(133, 125, 147, 424));
    EXPECT_EQ(manifest.count(), 2);

    const QByteArray text = manifest.text();
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(json.keys(), (QStringList{QStringLiteral("canvas"), QStringLiteral("layers"), QStringLiteral("pivots"),
                                        QStringLiteral("scale"), QStringLiteral("scales")}));
    EXPECT_EQ(json[QStringLiteral("scale")], QJsonValue(3));
    // The -xl scale is listed though no extra-large layer was recorded, and so are the plants'
    // pivots further down: only the layers depend on what was recorded.
    EXPECT_EQ(json[QStringLiteral("scales")].toObject(), (QJsonObject{{QStringLiteral("-xl"), 8}}));
    EXPECT_EQ(json[QStringLiteral("canvas")].toArray(), array({560, 650}));
    const QJsonObject layers = json[QStringLiteral("layers")].toObject();
    EXPECT_EQ(layers.keys(), (QStringList{QStringLiteral("door-left-front-sage"), QStringLiteral("key")}));
    EXPECT_EQ(layers[QStringLiteral("key")].toArray(), array({285, 397, 28, 72}));
    const QJsonObject pivots = json[QStringLiteral("pivots")].toObject();
    // The key's pivot is halfway across its plate, 285 + 14, and 7 below its top; the plants' is
    // halfway across theirs, 156 + 50.
    EXPECT_EQ(pivots, (QJsonObject{{QStringLiteral("key"), array({299, 404})},
                                   {QStringLiteral("plant-moneyPlant"), array({206, 74.9})},
                                   {QStringLiteral("plant-snakePlant"), array({206, 78})},
                                   {QStringLiteral("plant-cactus"), array({206, 78})},
                                   {QStringLiteral("wobble"), array({206, 106})}}));
    // The sorted keys in the text itself, and the money plant's pivot spelled as the decimal it is.
    EXPECT_LT(text.indexOf("\"canvas\""), text.indexOf("\"layers\""));
    // QJsonObject sorts its keys itself, so the parsed object can't show the order in the file;
    // only the text can.
    EXPECT_LT(text.indexOf("\"scale\""), text.indexOf("\"scales\""));
    // The line break right after the number rules out a longer spelling such as
    // 74.900000000000006.
    EXPECT_TRUE(text.contains("74.9\n")) << text.toStdString();
}
