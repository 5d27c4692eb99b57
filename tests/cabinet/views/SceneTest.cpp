#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/scene/CabinetBody.h"
#include "cabinet/views/scene/CabinetScene.h"
#include "cabinet/views/scene/FloorShadow.h"
#include "cabinet/views/scene/OakTop.h"
#include "cabinet/views/scene/Settle.h"
#include "cabinet/views/scene/SlipsRule.h"
#include "draw/Animator.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include "CabinetPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace CabinetPixels;

// A cabinet over preview papers, settings in memory and a clock moved by hand; `motion` animates
// on that clock, `still` draws everything at rest.
class Scene : public ::testing::Test {
protected:
    Scene() { remake({}); }

    void remake(const QList<ShelfFile>& files)
    {
        model.reset();
        model = std::make_unique<CabinetModel>(prefs, std::make_unique<ShelfStore>(files, QList<Binder>{}),
                                               std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}), clock);
    }

    DrawPass pass(MotionStore& store, bool night = false, bool reduceMotion = false) const
    {
        return DrawPass{CabinetFrame::of(*model), store, clock->now(), night, reduceMotion};
    }

    QImage scene(double scale, bool night = false)
    {
        const DrawPass at = pass(still, night);
        return render(CabinetScene::size, scale, [&](Canvas& c) { CabinetScene{at}.paint(c); });
    }

    Prefs prefs;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(100);
    Animator animator{clock};
    MotionStore motion{&animator};
    MotionStore still;
    std::unique_ptr<CabinetModel> model;
};

// The centre of the device pixel under a design point.
QPointF centre(QPointF design, double scale)
{
    return {(std::floor(design.x() * scale) + 0.5) / scale, (std::floor(design.y() * scale) + 0.5) / scale};
}

// Colour stops along a gradient, opaque colours only.
Rgba along(const std::vector<std::pair<quint32, double>>& stops, double t)
{
    if (t <= stops.front().second)
        return rgb(stops.front().first);
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].second)
            return mix(rgb(stops[i - 1].first), rgb(stops[i].first), (t - stops[i - 1].second) / (stops[i].second - stops[i - 1].second));
    return rgb(stops.back().first);
}

// Opacity of a soft blob (centre o, m at 0.55, 0 at the edge) at a point of its ellipse.
double blob(QPointF p, QRectF box, double o, double m)
{
    const double d = std::hypot((p.x() - box.center().x()) / (box.width() / 2), (p.y() - box.center().y()) / (box.height() / 2));
    if (d >= 1)
        return 0;
    return d < 0.55 ? o + (m - o) * d / 0.55 : m * (1 - (d - 0.55) / 0.45);
}

// Compares premultiplied channels, which keeps faint colours from magnifying rounding.
int premultipliedDistance(const QColor& actual, Rgba expected)
{
    const double a = actual.alphaF();
    return int(std::ceil(std::max({std::abs(actual.red() * a - expected.r * expected.a), std::abs(actual.green() * a - expected.g * expected.a),
                                   std::abs(actual.blue() * a - expected.b * expected.a), std::abs(actual.alpha() - expected.a * 255)})));
}

// `top` laid over `bottom`, both with any opacity.
Rgba overAny(Rgba top, Rgba bottom)
{
    const double a = top.a + bottom.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    const auto channel = [&](double t, double b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

struct SceneLook {
    double scale;
    bool night;
};

const SceneLook looks[] = {{1, false}, {2, false}, {1, true}, {2, true}};

TEST_F(Scene, PlinthOakTopAndGrain)
{
    for (const SceneLook look : looks) {
        const QImage image = scene(look.scale, look.night);
        const auto probeAt = [&](QPointF p) { return probe(image, p, look.scale); };
        const std::string name = std::to_string(look.scale) + (look.night ? " night" : " day");

        // The plinth (18 high at y 546): the finish under black shading 0.20, 0.06 at 0.35, 0.12.
        const QPointF plinth = centre({280.2, 558.2}, look.scale);
        const double t = (plinth.y() - 546) / 18;
        const double shade = t < 0.35 ? 0.20 + (0.06 - 0.20) * t / 0.35 : 0.06 + (0.12 - 0.06) * (t - 0.35) / 0.65;
        EXPECT_LE(distance(probeAt(plinth), dimmed(over({0, 0, 0, shade}, rgb(0xA7B8A1)), look.night)), 2) << name;

        // The oak top (20 high at y 104), between grain lines and on one (x 122 + 11 k, 2 wide).
        const QPointF oak = centre({350.2, 118.2}, look.scale);
        const Rgba wood = along({{0xE5C9A0, 0}, {0xD2AD80, 0.45}, {0xB88F62, 1}}, (oak.y() - 104) / 20);
        EXPECT_LE(distance(probeAt(oak), dimmed(wood, look.night)), 2) << name;
        const QPointF line = centre({122 + 11 * 20 + 1.2, 118.2}, look.scale);
        EXPECT_LE(distance(probeAt(line), dimmed(over(rgb(0x6E4824, 0.07), wood), look.night)), 2) << name;
        // The highlight along the top edge: white 0.5, 1 point high, 6 in from the sides.
        const QPointF edge = centre({350.2, 104.2}, look.scale);
        const Rgba top = along({{0xE5C9A0, 0}, {0xD2AD80, 0.45}, {0xB88F62, 1}}, (edge.y() - 104) / 20);
        Rgba highlight = dimmed(over({255, 255, 255, 0.5}, top), look.night);
        // At night the top's rim, 1 point inside its edge, lies over it: white 0.26 fading to 0.05.
        if (look.night)
            highlight = over({255, 255, 255, 0.26 + (0.05 - 0.26) * (edge.y() - 104) / 20}, highlight);
        EXPECT_LE(distance(probeAt(edge), highlight), 3) << name;
    }
}

TEST_F(Scene, ShellBelowTheInteriorAndTheRimAtNight)
{
    // The body's bottom margin (the interior ends 8 points above the carcass's foot, at y 544 of
    // the scene): the finish, with the sides' shading at nothing in the middle.
    model->doors().setState(DoorState::open);
    prefs.setFinish(Finish::slate);
    for (const SceneLook look : looks) {
        const QImage image = scene(look.scale, look.night);
        const std::string name = std::to_string(look.scale) + (look.night ? " night" : " day");
        EXPECT_LE(distance(probe(image, {280.2, 547.2}, look.scale), dimmed(rgb(0x8197AE), look.night)), 2) << name;
    }
    // At night a 1-point rim runs inside the carcass's edge, fading from white 0.26 to 0.05 down.
    const QImage night = scene(2, true);
    const QPointF bottom = centre({280.2, 551.6}, 2);
    const double t = (bottom.y() - 122) / 430;
    EXPECT_LE(distance(probe(night, bottom, 2), over({255, 255, 255, 0.26 + (0.05 - 0.26) * t}, dimmed(rgb(0x8197AE), true))), 2);
    const QImage day = scene(2, false);
    EXPECT_LE(distance(probe(day, bottom, 2), rgb(0x8197AE)), 2);
}

TEST_F(Scene, FrontLegWoodAndBrassCap)
{
    // The left front leg: 16 x 66 at (170, 556), turned 10 degrees clockwise about (178, 556).
    const double radians = 10 * std::numbers::pi / 180;
    const auto onLeg = [&](double depth) { return QPointF(178 - depth * std::sin(radians), 556 + depth * std::cos(radians)); };
    // Where a point of the screen lies across the leg's frame (0 left edge, 1 right edge).
    const auto across = [&](QPointF p) {
        const QPointF d = p - QPointF(178, 556);
        return (d.x() * std::cos(radians) + d.y() * std::sin(radians) + 8) / 16;
    };
    for (const SceneLook look : looks) {
        const QImage image = scene(look.scale, look.night);
        const std::string name = std::to_string(look.scale) + (look.night ? " night" : " day");
        const QPointF wood = centre(onLeg(30), look.scale);
        const Rgba woodColour = along({{0xA27C56, 0}, {0xD7B489, 0.42}, {0xB48C63, 1}}, across(wood));
        EXPECT_LE(distance(probe(image, wood, look.scale), dimmed(woodColour, look.night)), 3) << name;
        const QPointF cap = centre(onLeg(61), look.scale);
        const Rgba brass = along({{0x9C7A3C, 0}, {0xEAD39C, 0.45}, {0xB8924B, 1}}, across(cap));
        EXPECT_LE(distance(probe(image, cap, look.scale), dimmed(brass, look.night)), 3) << name;
    }
}

TEST_F(Scene, LightPoolFollowsTheDoorsAndIsNotDimmed)
{
    const struct {
        DoorState doors;
        double level;
    } states[] = {{DoorState::closed, 0}, {DoorState::peek, 0.55}, {DoorState::open, 1}};
    for (const SceneLook look : looks) {
        for (const auto& state : states) {
            model->doors().setState(state.doors);
            const QImage image = scene(look.scale, look.night);
            // Under the pool's centre lie the broad and the core shadows.
            const QPointF p = centre({280.2, 617.2}, look.scale);
            const Rgba shadow = overAny(rgb(0x1C1814, blob(p, {118, 606, 324, 30}, 0.36, 0.15)),
                                        rgb(0x1C1814, blob(p, {60, 592, 440, 56}, 0.12, 0.048)));
            const double centreOpacity = look.night ? 0.42 : 0.30;
            const Rgba pool = rgb(0xFFD49A, state.level * blob(p, {100, 588, 360, 58}, centreOpacity, look.night ? 0.14 : 0.08));
            EXPECT_LE(premultipliedDistance(probe(image, p, look.scale), overAny(pool, shadow)), 2)
                << look.scale << (look.night ? " night " : " day ") << rawValue(state.doors).toStdString();
        }
    }
}

TEST_F(Scene, GapLightShowsOnlyWhileTheDoorsPeek)
{
    // Down the middle of the carcass, between the doors' meeting edges.
    const QPointF gap(280.2, 337.2);
    model->doors().setState(DoorState::peek);
    EXPECT_LE(distance(probe(scene(2), gap, 2), rgb(0xFFF4DC)), 2);
    prefs.setLamp(Lamp::moonlight);
    EXPECT_LE(distance(probe(scene(2), gap, 2), rgb(0xEAF0FF)), 2);
    // Closed, the doors cover it; open, it is gone.
    model->doors().setState(DoorState::closed);
    EXPECT_GT(distance(probe(scene(2), gap, 2), rgb(0xEAF0FF)), 20);
    model->doors().setState(DoorState::open);
    EXPECT_GT(distance(probe(scene(2), gap, 2), rgb(0xEAF0FF)), 20);
}

TEST(OakTopGrain, LinesEveryElevenPointsAcrossTheWidth)
{
    const QList<QRectF> lines = OakTop::grain({316, 20});
    ASSERT_EQ(lines.size(), 29); // x = 0, 11, ..., 308
    EXPECT_EQ(lines.first(), QRectF(0, 0, 2, 20));
    EXPECT_EQ(lines.last(), QRectF(308, 0, 2, 20));
    EXPECT_TRUE(OakTop::grain({0, 20}).isEmpty());
    EXPECT_TRUE(OakTop::grain({-5, 20}).isEmpty());
    EXPECT_EQ(OakTop::grain({1, 20}).size(), 1);
}

TEST_F(Scene, SettleKeyframesBounceAndComeToRest)
{
    const double start = clock->now();
    const auto settleAt = [&](int count, double t) { return Settle::at(motion, count, t); };
    const Settle rest = settleAt(0, start);
    EXPECT_TRUE(rest.atRest());
    EXPECT_FALSE(animator.isRunning());

    const struct {
        double at;
        double dy, sx, sy;
    } keys[] = {{0, 0, 1, 1}, {0.16, -6, 0.992, 1.01}, {0.31, 0, 1.01, 0.99}, {0.52, 0, 1, 1}, {2, 0, 1, 1}};
    settleAt(1, start);
    EXPECT_TRUE(animator.isRunning());
    for (const auto& key : keys) {
        const Settle s = settleAt(1, start + key.at);
        EXPECT_NEAR(s.dy, key.dy, 1e-9) << key.at;
        EXPECT_NEAR(s.sx, key.sx, 1e-9) << key.at;
        EXPECT_NEAR(s.sy, key.sy, 1e-9) << key.at;
    }
    // A hop really leaves the floor on the way.
    EXPECT_LT(settleAt(1, start + 0.1).dy, -2);

    // Two increments in quick succession: the second starts from where the first had got to.
    const double again = start + 5;
    settleAt(2, again);
    const Settle midway = settleAt(2, again + 0.1);
    const Settle restarted = settleAt(3, again + 0.1);
    EXPECT_NEAR(restarted.dy, midway.dy, 1e-9);
    EXPECT_NEAR(restarted.sx, midway.sx, 1e-9);
    EXPECT_NEAR(settleAt(3, again + 0.1 + 0.16).dy, -6, 1e-9);
    EXPECT_TRUE(settleAt(3, again + 0.1 + 0.52).atRest());
}

TEST_F(Scene, TheBounceLiftsTheWholeCabinet)
{
    // 0.16 s into a bounce the cabinet stands 6 points up, 1 % taller about the floor at y 622:
    // the oak top's upper edge (y 104 at rest) reaches 622 - 518 x 1.01 - 6 = 102.8 - 4.0 = 98.8.
    const auto frame = [&] {
        const DrawPass at = pass(motion);
        return render(CabinetScene::size, 2, [&](Canvas& c) { CabinetScene{at}.paint(c); });
    };
    const QPointF above(350.25, 100.25);
    EXPECT_EQ(probe(frame(), above, 2).alpha(), 0);
    model->drops().setSettleCount(model->drops().settleCount() + 1);
    frame();
    clock->advance(0.16);
    const QImage hop = frame();
    EXPECT_EQ(probe(hop, above, 2).alpha(), 255);
    clock->advance(0.4);
    EXPECT_EQ(probe(frame(), above, 2).alpha(), 0);
}

TEST_F(Scene, FloorShadowSquashesAndItsOpacityStaysWithinOne)
{
    const double start = clock->now();
    EXPECT_EQ(FloorShadow::squashAt(motion, 0, start), 1);
    FloorShadow::squashAt(motion, 1, start);
    const struct {
        double at;
        double squash;
        double opacity;
    } keys[] = {{0.16, 0.94, 0.7}, {0.31, 1.01, 1}, {0.52, 1, 1}};
    for (const auto& key : keys) {
        const double squash = FloorShadow::squashAt(motion, 1, start + key.at);
        EXPECT_NEAR(squash, key.squash, 1e-9) << key.at;
        EXPECT_NEAR(FloorShadow::opacity(squash), key.opacity, 1e-9) << key.at;
    }
    // The formula gives 1.05 at the rebound; drawn at full opacity and never more.
    EXPECT_EQ(FloorShadow::opacity(1.01), 1);
    EXPECT_EQ(FloorShadow::opacity(0.5), 0);
    EXPECT_NEAR(FloorShadow::opacity(0.97), 0.85, 1e-12);

    // At the rebound the shadow is drawn just as at rest, only larger: its middle unchanged.
    const QPointF middle(280.25, 621.25);
    const QImage rebound = render(CabinetScene::size, 2, [](Canvas& c) { FloorShadow{1.01}.paint(c); });
    const QImage resting = render(CabinetScene::size, 2, [](Canvas& c) { FloorShadow{1}.paint(c); });
    const QColor a = probe(rebound, middle, 2);
    EXPECT_LE(premultipliedDistance(probe(resting, middle, 2), {double(a.red()), double(a.green()), double(a.blue()), a.alphaF()}), 2);
}

ShelfFile paper(const QString& name, qint64 added)
{
    return {QStringLiteral("/papers/") + name, name, FileKind::pdf, QDateTime::fromSecsSinceEpoch(added)};
}

TEST(Slips, OnlyPapersAddedAfterTheLastLookNewestFirstAtMostTwo)
{
    const QList<ShelfFile> files{paper("a", 100), paper("b", 200), paper("c", 300), paper("d", 400)};
    const struct {
        qint64 lastSeen;
        QStringList expected;
    } cases[] = {
        {50, {"d", "c"}},   // four new: the two newest
        {300, {"d"}},       // "c" came exactly at the last look: not new
        {299, {"d", "c"}},
        {400, {}},          // nothing after the last look
        {1000, {}},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const ShelfFile& file : SlipsRule::newest(files, QDateTime::fromSecsSinceEpoch(c.lastSeen)))
            names.append(file.name);
        EXPECT_EQ(names, c.expected) << c.lastSeen;
    }
    const QList<ShelfFile> one{paper("d", 400)};
    EXPECT_TRUE(SlipsRule::shows(DoorState::closed, one));
    EXPECT_FALSE(SlipsRule::shows(DoorState::peek, one));
    EXPECT_FALSE(SlipsRule::shows(DoorState::open, one));
    EXPECT_FALSE(SlipsRule::shows(DoorState::closed, {}));
}

TEST_F(Scene, SlipsFadeInAMomentAfterTheDoorsCloseAndVanishAtOnce)
{
    const auto opacity = [&](bool showing, double t) {
        DrawPass at = pass(motion);
        at.now = t;
        return CabinetScene::slipsOpacityAt(at, showing);
    };
    const double start = clock->now();
    EXPECT_EQ(opacity(false, start), 0);
    // Shown: nothing for 0.5 s, then ease-out over 0.35 s.
    EXPECT_EQ(opacity(true, start), 0);
    EXPECT_EQ(opacity(true, start + 0.5), 0);
    const double easeOutHalf = opacity(true, start + 0.5 + 0.175);
    EXPECT_GT(easeOutHalf, 0.5); // ease-out: past half way at half time
    EXPECT_LT(easeOutHalf, 1);
    EXPECT_EQ(opacity(true, start + 0.85), 1);
    // Hidden: ease-in over 0.1 s, no delay.
    const double hide = start + 2;
    EXPECT_EQ(opacity(false, hide), 1);
    const double easeInHalf = opacity(false, hide + 0.05);
    EXPECT_GT(easeInHalf, 0.5); // ease-in: less than half gone at half time
    EXPECT_LT(easeInHalf, 1);
    EXPECT_EQ(opacity(false, hide + 0.1), 0);
}

TEST_F(Scene, LightsFollowTheDoorsWithTheirDelays)
{
    const double start = clock->now();
    const auto at = [&](double t) {
        DrawPass p = pass(motion);
        p.now = t;
        return p;
    };
    EXPECT_EQ(CabinetScene::lightLevelAt(at(start)), 0);
    EXPECT_EQ(CabinetBody::doorAngleAt(at(start)), 0);
    model->doors().setState(DoorState::open);
    // The pool: 0.2 s later, ease-out over 0.6 s.
    EXPECT_EQ(CabinetScene::lightLevelAt(at(start)), 0);
    EXPECT_EQ(CabinetScene::lightLevelAt(at(start + 0.19)), 0);
    EXPECT_NEAR(CabinetScene::lightLevelAt(at(start + 0.2)), 0, 1e-9);
    EXPECT_GT(CabinetScene::lightLevelAt(at(start + 0.5)), 0.5);
    EXPECT_EQ(CabinetScene::lightLevelAt(at(start + 0.8)), 1);
    // The doors swing on their spring, past 90 degrees toward 128.
    EXPECT_EQ(CabinetBody::doorAngleAt(at(start)), 0);
    EXPECT_GT(CabinetBody::doorAngleAt(at(start + 0.3)), 60);
    EXPECT_NEAR(CabinetBody::doorAngleAt(at(start + 3)), 128, 1e-6);

    // With less motion asked for, the doors jump.
    model->doors().setState(DoorState::peek);
    DrawPass jump = at(start + 4);
    jump.reduceMotion = true;
    EXPECT_EQ(CabinetBody::doorAngleAt(jump), 20);
}

TEST_F(Scene, NothingMovingNoFrames)
{
    // A whole pass at rest starts no frames; a settle runs them only until it ends.
    const auto paint = [&] {
        const DrawPass at = pass(motion);
        render(CabinetScene::size, 1, [&](Canvas& c) { CabinetScene{at}.paint(c); });
    };
    paint();
    EXPECT_FALSE(animator.isRunning());
    model->drops().setSettleCount(model->drops().settleCount() + 1);
    paint();
    EXPECT_TRUE(animator.isRunning());
    clock->advance(0.6);
    animator.tick();
    paint();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(Scene, StaticLayersAndRestingDoorsComeFromCaches)
{
    // The plant keeps pictures of its own, at every scale it is drawn at.
    prefs.setPlant(PlantKind::none);
    ImageCache& cache = CabinetPixels::probeCache();
    for (const DoorState doors : {DoorState::closed, DoorState::peek, DoorState::open}) {
        model->doors().setState(doors);
        scene(2);
        const qsizetype misses = cache.misses();
        scene(2);
        EXPECT_EQ(cache.misses(), misses) << rawValue(doors).toStdString();
    }
    // Frames of a swing draw the doors anew but paint nothing anew.
    model->doors().setState(DoorState::closed);
    const auto frame = [&] {
        const DrawPass at = pass(motion);
        render(CabinetScene::size, 2, [&](Canvas& c) { CabinetScene{at}.paint(c); });
    };
    frame();
    model->doors().setState(DoorState::open);
    frame();
    clock->advance(0.05);
    frame();
    const qsizetype misses = cache.misses();
    for (int i = 0; i < 5; ++i) {
        clock->advance(0.03);
        frame();
    }
    EXPECT_EQ(cache.misses(), misses);

    // A bounce changes the cabinet's scale every frame: nothing is kept per frame meanwhile.
    clock->advance(2);
    frame();
    const qsizetype before = cache.misses();
    model->drops().setSettleCount(model->drops().settleCount() + 1);
    for (int i = 0; i < 16; ++i) {
        frame();
        clock->advance(1.0 / 30);
    }
    EXPECT_LE(cache.misses() - before, 3);
}

} // namespace
