#include "cabinet/model/PlantMotion.h"
#include "cabinet/views/View.h"
#include "cabinet/views/plant/Plant.h"
#include "cabinet/views/plant/PlantDrawing.h"

#include "CabinetPixels.h"
#include "PreviewCabinet.h"

#include <QSet>
#include <QTransform>

#include <cmath>

namespace {

using namespace CabinetPixels;

// A point of the money plant's fifth leaf (at (50, 58), turned -98 degrees, 1.7 times the leaf):
// (18, -2) of the leaf lies between its edges and under no later leaf.
QPointF moneyLeafPoint()
{
    QTransform t;
    t.translate(50, 58);
    t.rotate(-98);
    t.scale(1.7, 1.7);
    return t.map(QPointF(18, -2));
}

struct Probe {
    QPointF at;
    Rgba color;
};

struct KindProbes {
    PlantKind kind;
    std::vector<Probe> probes;
};

// Colours of each plant at points where one shape of the drawing shows alone.
std::vector<KindProbes> kindProbes()
{
    const Rgba terracotta = rgb(0xC2714F);
    const Rgba blade = rgb(0x3A6445);
    return {
        {PlantKind::moneyPlant,
         {{{50, 80}, terracotta},
          {{36, 80}, over({255, 255, 255, 0.14}, terracotta)},
          {{64, 80}, over({0, 0, 0, 0.12}, terracotta)},
          {{50, 61}, rgb(0xD4876A)},
          {{50, 57}, over({255, 255, 255, 0.25}, rgb(0xD4876A))},
          {moneyLeafPoint(), rgb(0x5E8C5C)}}},
        {PlantKind::snakePlant,
         {{{50, 80}, rgb(0xECE5D8)},
          {{50, 60}, rgb(0xF6F1E8)},
          {{50, 42.5}, blade},
          {{50, 51.8}, over({0x8D, 0xB5, 0x80, 0.35}, blade)}}},
        {PlantKind::cactus,
         {{{50, 80}, rgb(0xF4F0EA)},
          {{50, 68.5}, rgb(0x7FA3C4)},
          {{54, 50}, rgb(0x6E9B6A)},
          {{50, 22}, rgb(0xF8D36A)},
          {{31, 48.5}, rgb(0x7FA874)}}},
    };
}

class PlantTest : public PreviewCabinet {
protected:
    QImage draw(double scale, bool night = false, bool reduceMotion = false, bool onWhite = false)
    {
        const DrawPass p = pass(night, reduceMotion);
        return render(Plant::size, scale, [&](Canvas& c) {
            if (onWhite)
                c.fillRect(QRectF(QPointF(0, 0), Plant::size), QColor(Qt::white));
            View::nightDim(c, night, [&](Canvas& d) { Plant{p, p.frame.plant}.paint(d); });
        });
    }

    double sway(bool reduceMotion = false) const
    {
        const DrawPass p = pass(false, reduceMotion);
        return Plant{p, p.frame.plant}.swayAngle();
    }
    double wobble() const
    {
        const DrawPass p = pass();
        return Plant{p, p.frame.plant}.wobbleAngle();
    }
};

TEST_F(PlantTest, EachKindByDayAndNight)
{
    for (const KindProbes& kind : kindProbes()) {
        prefs.setPlant(kind.kind);
        for (double scale : {1.0, 2.0})
            for (bool night : {false, true}) {
                motion.forget(QStringLiteral("plant:"));
                const QImage image = draw(scale, night);
                for (const Probe& p : kind.probes)
                    EXPECT_LE(distance(probe(image, p.at, scale), dimmed(p.color, night)), 3)
                        << rawValue(kind.kind).toStdString() << " at " << p.at.x() << "," << p.at.y() << " @" << scale
                        << (night ? " night" : " day");
            }
    }
    // No plant draws nothing.
    prefs.setPlant(PlantKind::none);
    motion.forget(QStringLiteral("plant:"));
    const QImage none = draw(2);
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            ASSERT_EQ(none.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

TEST(PlantDrawing, SnakePlantBands)
{
    const struct {
        double tip;
        std::vector<double> rows;
    } blades[] = {
        {64 - 34, {57, 51, 45, 39}},
        {64 - 56, {57, 51, 45, 39, 33, 27, 21, 15}},
        {64 - 37, {57, 51, 45, 39, 33}},
        {52.9, {57}},
        {53, {}},
    };
    for (const auto& b : blades)
        EXPECT_EQ(PlantDrawing::bandRows(b.tip), b.rows) << b.tip;
}

TEST(PlantDrawing, EveryKindAndPartIsKeptApart)
{
    // The pictures are kept by key: two drawings sharing one would show the wrong plant.
    QSet<QByteArray> keys;
    for (PlantKind kind : allCases<PlantKind>())
        for (PlantDrawing::Part part : {PlantDrawing::Part::leaves, PlantDrawing::Part::pot})
            keys.insert(PlantDrawing{kind, part}.cacheKey());
    EXPECT_EQ(keys.size(), 8);
}

TEST(Plant, SwayAngleStepsEveryThirdOfASecond)
{
    // (1 - cos(2 pi t / 6)) x amplitude, t held at the last step of 1/3 s.
    const auto expected = [](double amplitude, double t) { return (1 - std::cos(2 * M_PI * t / 6)) * amplitude; };
    const struct {
        PlantKind kind;
        double amplitude;
    } kinds[] = {{PlantKind::moneyPlant, 0.8}, {PlantKind::snakePlant, 0.56}, {PlantKind::cactus, 0.24}, {PlantKind::none, 0}};
    for (const auto& k : kinds) {
        const std::string name = rawValue(k.kind).toStdString();
        EXPECT_EQ(Plant::swayAngle(k.kind, 0), 0) << name;
        EXPECT_NEAR(Plant::swayAngle(k.kind, 3), 2 * k.amplitude, 1e-12) << name;
        EXPECT_NEAR(Plant::swayAngle(k.kind, 6), 0, 1e-12) << name;
        EXPECT_NEAR(Plant::swayAngle(k.kind, 12), 0, 1e-12) << name;
        EXPECT_NEAR(Plant::swayAngle(k.kind, 1.5), expected(k.amplitude, 4.0 / 3), 1e-12) << name;
        EXPECT_NEAR(Plant::swayAngle(k.kind, 1.0), expected(k.amplitude, 1), 1e-12) << name;
        EXPECT_NEAR(Plant::swayAngle(k.kind, 4.9), expected(k.amplitude, 14.0 / 3), 1e-12) << name;
    }
}

TEST(Plant, RestsByItsTestsInOrder)
{
    // The desktop's motion setting is asked only when everything before it lets the plant sway.
    const struct {
        std::optional<double> start;
        PlantKind kind;
        bool visible;
        bool reduce;
        bool sways;
        bool asked;
    } cases[] = {
        {std::nullopt, PlantKind::moneyPlant, true, false, false, false},
        {5.0, PlantKind::none, true, false, false, false},
        {5.0, PlantKind::cactus, false, false, false, false},
        {5.0, PlantKind::cactus, true, true, false, true},
        {5.0, PlantKind::snakePlant, true, false, true, true},
    };
    for (const auto& c : cases) {
        bool asked = false;
        const bool sways = Plant::sways(c.start, c.kind, c.visible, [&] {
            asked = true;
            return c.reduce;
        });
        EXPECT_EQ(sways, c.sways) << rawValue(c.kind).toStdString() << c.visible << c.reduce;
        EXPECT_EQ(asked, c.asked) << rawValue(c.kind).toStdString() << c.visible << c.reduce;
    }
}

TEST_F(PlantTest, SwaysWhileAwakeAndComesToRestUpright)
{
    const QImage rest = draw(2);
    EXPECT_EQ(sway(), 0);
    model->wakePlant(12);
    EXPECT_EQ(sway(), 0);
    // A frame at each step of 1/3 s, none in between.
    EXPECT_TRUE(animator.hasFrameDue());
    EXPECT_FALSE(animator.isRunning());

    clock->advance(3);
    EXPECT_NEAR(sway(), 1.6, 1e-12);
    const QImage swung = draw(2);
    EXPECT_NE(swung, rest);
    // Only the leaves move: the pot stays.
    EXPECT_EQ(probe(swung, {50, 80}, 2), probe(rest, {50, 80}, 2));
    // Less motion, or the panel off screen, keeps the leaves still.
    EXPECT_EQ(sway(true), 0);
    EXPECT_EQ(draw(2, false, true), rest);
    model->plant().setVisible(false);
    EXPECT_EQ(sway(), 0);
    EXPECT_EQ(draw(2), rest);
    model->plant().setVisible(true);

    // Upright at every whole period, still swaying.
    clock->advance(3);
    EXPECT_TRUE(model->plant().swayStart());
    EXPECT_NEAR(sway(), 0, 1e-12);
    EXPECT_EQ(draw(2), rest);

    // A new kind sways on from the same start with its own amplitude.
    prefs.setPlant(PlantKind::snakePlant);
    clock->advance(3);
    EXPECT_NEAR(sway(), 1.12, 1e-12);

    // At the end of the second period the model lets go, and the frames stop.
    clock->advance(3);
    EXPECT_FALSE(model->plant().swayStart());
    EXPECT_EQ(sway(), 0);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(PlantTest, WobblesOnItsFootEachTimeTheCountChanges)
{
    // Off screen the leaves keep still, so that only the wobble moves the plant; it plays all the same.
    model->plant().setVisible(false);
    EXPECT_EQ(wobble(), 0);
    const QImage rest = draw(2);
    model->plant().wobble();
    // Cubic keyframes: -3.5 at 0.2 s, 2.4 at 0.46, -1.2 at 0.72, 0.5 at 0.92, upright at 1.1.
    const struct {
        double after;
        double degrees;
    } keys[] = {{0, 0}, {0.2, -3.5}, {0.26, 2.4}, {0.26, -1.2}, {0.2, 0.5}, {0.18, 0}};
    for (const auto& k : keys) {
        clock->advance(k.after);
        EXPECT_NEAR(wobble(), k.degrees, 1e-9) << k.after;
        if (k.degrees == -3.5) {
            // Turned 3.5 degrees anticlockwise about (50, 90), the pot's right edge at y 70
            // (x 70 - 4 x 8 / 28) comes in by 1.2 points: a point just inside it is now bare, also
            // with less motion.
            const QPointF edge(70 - 4.0 * 8 / 28 - 0.5, 70);
            EXPECT_GT(probe(rest, edge, 2).alpha(), 250);
            EXPECT_EQ(probe(draw(2), edge, 2).alpha(), 0);
            EXPECT_EQ(probe(draw(2, false, true), edge, 2).alpha(), 0);
        }
    }
    clock->advance(0.5);
    EXPECT_EQ(wobble(), 0);
    EXPECT_EQ(draw(2), rest);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(PlantTest, ANewKindCrossFades)
{
    // The pots' middles: the money plant's terracotta, the cactus's white glaze.
    const QPointF middle(50, 80);
    const Rgba terracotta = rgb(0xC2714F);
    const Rgba glaze = rgb(0xF4F0EA);
    const Rgba white = rgb(0xFFFFFF);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), terracotta), 2);

    prefs.setPlant(PlantKind::cactus);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), terracotta), 2);
    EXPECT_TRUE(animator.isRunning());
    // Halfway through 0.35 s eased in and out: each at half, the new over the old.
    clock->advance(0.175);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), mix(mix(white, terracotta, 0.5), glaze, 0.5)), 3);
    clock->advance(0.175);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), glaze), 2);

    // To no plant: the cactus fades out from the pass that first sees the change.
    prefs.setPlant(PlantKind::none);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), glaze), 2);
    clock->advance(0.175);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), mix(white, glaze, 0.5)), 3);
    clock->advance(0.175);
    EXPECT_LE(distance(probe(draw(2, false, false, true), middle, 2), white), 1);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());

    // With less motion the new kind is simply there.
    prefs.setPlant(PlantKind::snakePlant);
    EXPECT_LE(distance(probe(draw(2, false, true, true), middle, 2), rgb(0xECE5D8)), 2);
}

} // namespace
