/*
 * Checks the cabinet's interior in two ways: by probing pixels of single parts drawn alone, and by
 * asking the light functions for their values at chosen times. The pixel tests mostly draw through
 * the still store, where a changed door or lamp shows at once. The motion tests share the animated
 * store and the model's clock: they read a value, change the doors or the lamp, read again to
 * start the motion, and then move the clock. Leaving out either read changes where or when the
 * motion starts.
 */
#include "cabinet/views/interior/Interior.h"
#include "cabinet/views/interior/InteriorLight.h"
#include "cabinet/views/interior/LampFade.h"
#include "cabinet/views/interior/LampTone.h"

#include "InteriorStage.h"

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;
using Layer = InteriorLight::Layer;

// Channels stay on the 0 to 255 scale while alpha runs from 0 to 1. The colour's own alpha is
// dropped in favour of the argument.
Rgba of(const QColor& c, double a = 1)
{
    return {double(c.red()), double(c.green()), double(c.blue()), a};
}

// The finish's paint at shade t, opaque, for comparing with a wall.
Rgba painted(Finish finish, double t)
{
    return of(shaded(finish, t));
}

// The strongest alpha in the image, 0 to 255. A result of 0 proves that nothing at all was
// painted, which probing single points could not.
int maxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, image.pixelColor(x, y).alpha());
    return most;
}

class InteriorTest : public InteriorStage {
protected:
    // Only the given parts are painted, on a transparent ground, so a probe sees a part without
    // what normally lies over or under it.
    QImage draw(InteriorParts parts, double scale, bool night = false, Finish finish = Finish::sage)
    {
        // Built by hand because the stage's own pass is fixed to day. The last argument is reduced
        // motion, left off here.
        const DrawPass p{CabinetFrame::of(*model), still, clock->now(), night, false};
        return render(interior, scale, [&](Canvas& c) { Interior{p, finish, parts}.paint(c); });
    }
};

struct InteriorLook {
    double scale;
    bool night;
    Finish finish;
};

class InteriorStructure : public InteriorTest, public ::testing::WithParamInterface<InteriorLook> {};

TEST_P(InteriorStructure, WallsBoardsAndEdges)
{
    const auto [scale, night, finish] = GetParam();
    const QImage image = draw(InteriorPart::structure, scale, night, finish);
    // Takes design points whatever the scale, so the same coordinates serve both the 1x and the 2x
    // looks.
    const auto at = [&](double x, double y) { return probe(image, {x, y}, scale); };
    const auto [shelfBack, shelfFront] = std::pair{rgb(0xA9845D), rgb(0xCDAA7F)};
    const auto [edgeTop, edgeBottom] = std::pair{rgb(0xE1C398), rgb(0xB88F62)};

    // The walls in their shades; the interior is never dimmed at night.
    EXPECT_LE(distance(at(200, 200), painted(finish, 0.55)), 1);
    // This point and the next are mirror images in the 284 wide interior, 9 from either side and
    // half way down its 414: left wall, then right wall. The third lies on the ceiling, in the
    // middle.
    EXPECT_LE(distance(at(9, 207), painted(finish, 0.66)), 1);
    EXPECT_LE(distance(at(275, 207), painted(finish, 0.44)), 1);
    EXPECT_LE(distance(at(142, 7), painted(finish, 0.72)), 1);
    // The three boards, lighter toward the front; the top and middle ones under their edges.
    EXPECT_LE(distance(at(200, 127), mix(shelfBack, shelfFront, (pixelCentre(127, scale) - 122) / 10)), 2);
    // The board runs from y 254 to 264. At scale 1 the pixel under 259 has its centre at 259.5, so
    // the mix is 0.55; at scale 2 the centre is 259.25 and the mix 0.525. Using 259 itself would
    // put the expected colour slightly off.
    EXPECT_LE(distance(at(200, 259), mix(shelfBack, shelfFront, (pixelCentre(259, scale) - 254) / 10)), 2);
    // The bottom board is 14 deep, from 400 down to the interior's end at 414, which leaves no
    // room for an edge below it.
    EXPECT_LE(distance(at(200, 407), mix(shelfBack, shelfFront, (pixelCentre(407, scale) - 400) / 14)), 2);
    // The edges are 8 high and start where their board stops, at 132 and 264.
    EXPECT_LE(distance(at(200, 136), mix(edgeTop, edgeBottom, (pixelCentre(136, scale) - 132) / 8)), 2);
    EXPECT_LE(distance(at(200, 268), mix(edgeTop, edgeBottom, (pixelCentre(268, scale) - 264) / 8)), 2);
    // A board is a trapezoid: 18 points short at the back, full width at the front.
    EXPECT_LE(distance(at(4, 123), painted(finish, 0.66)), 1);
    // Near the front the board has almost its full width, so x 15 is already wood here, while near
    // the back, at y 123, x 4 was still left wall.
    EXPECT_LE(distance(at(15, 131), mix(shelfBack, shelfFront, (pixelCentre(131, scale) - 122) / 10)), 2);
    // The inner border over the ceiling, and the rounded corner cut away.
    EXPECT_LE(distance(at(142, 0.25), over({0, 0, 0, 0.28}, painted(finish, 0.72))), 2);
    // Only below half, not zero, since smoothing may leave the corner pixel a little cover.
    EXPECT_LT(image.pixelColor(0, 0).alpha(), 128);
}

// Sage by day is drawn at both scales; the two night looks use other finishes, and their expected
// colours are the same undimmed shades.
INSTANTIATE_TEST_SUITE_P(Interior, InteriorStructure,
                         ::testing::Values(InteriorLook{1, false, Finish::sage}, InteriorLook{2, false, Finish::sage},
                                           InteriorLook{1, true, Finish::slate}, InteriorLook{2, true, Finish::terracotta}));

TEST_F(InteriorTest, NothingOfTheLightsWithTheDoorsClosed)
{
    setDoors(DoorState::closed);
    EXPECT_EQ(maxAlpha(draw(InteriorPart::lightUnder | InteriorPart::lightOver, 1)), 0);
    // With no parts asked for, the image has to stay empty too, so the zero above is not the only
    // way nothing gets painted.
    EXPECT_EQ(maxAlpha(draw({}, 1)), 0);
}

TEST_F(InteriorTest, ShelfPoolsByDoorAndLamp)
{
    struct Case {
        DoorState doors;
        Lamp lamp;
        double level; // the doors' light level
        double k; // daylight shines 1.3 times stronger
    };
    const Case cases[] = {
        {DoorState::open, Lamp::amber, 1, 1},    {DoorState::peek, Lamp::amber, 0.55, 1},
        {DoorState::open, Lamp::daylight, 1, 1.3}, {DoorState::open, Lamp::rose, 1, 1},
        {DoorState::open, Lamp::moonlight, 1, 1},
    };
    for (const Case& c : cases) {
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(rawValue(c.lamp).toStdString() + " " + rawValue(c.doors).toStdString() + " @" + std::to_string(scale));
            // The still store has no animator, so lamp and doors count at once and the clock need
            // not move between cases.
            prefs.setLamp(c.lamp);
            setDoors(c.doors);
            const QImage image = draw(InteriorPart::lightUnder, scale);
            // The leading colons are needed: the variable being declared already hides the
            // function of the same name.
            const Rgba glow = of(::glow(c.lamp));
            // Each pool is brightest at (0.5, 0.8) of its box: the strength there.
            const auto pool = [&](double y, double strength) {
                // Level, strength and lamp factor multiply into alpha alone; the colour stays the
                // lamp's. The top pool in open daylight gives 1 x 0.3 x 1.3 = 0.39, and ajar in
                // amber 0.55 x 0.3 x 1 = 0.165.
                const Rgba expected{glow.r, glow.g, glow.b, c.level * strength * c.k};
                return distance(probe(image, {142, y}, scale), expected);
            };
            // The boxes start at y 66, 198 and 346 and are 64, 60 and 58 high, so the bright
            // points lie at 117.2, 246 and 392.4.
            EXPECT_LE(pool(66 + 0.8 * 64, 0.3), 3);
            EXPECT_LE(pool(198 + 0.8 * 60, 0.24), 3);
            EXPECT_LE(pool(346 + 0.8 * 58, 0.2), 3);
            // Only the pools: nothing between them or beside them.
            EXPECT_EQ(probe(image, {142, 180}, scale).alpha(), 0);
            // Level with the top pool but left of it, whereas the probe before lies between the
            // first box's end at 130 and the second's start at 198.
            EXPECT_EQ(probe(image, {10, 100}, scale).alpha(), 0);
        }
    }
}

TEST_F(InteriorTest, LampBarAndWarmGlowPerLamp)
{
    setDoors(DoorState::open);
    for (const Lamp lamp : {Lamp::amber, Lamp::daylight, Lamp::rose, Lamp::moonlight}) {
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(rawValue(lamp).toStdString() + " @" + std::to_string(scale));
            prefs.setLamp(lamp);
            const QImage image = draw(InteriorPart::lightOver, scale);
            // The bar, 216 x 3 at (34, 4), in the lamp's core colour, opaque.
            EXPECT_LE(distance(probe(image, {142, 5.25}, scale), of(::core(lamp))), 1);
            // Near the bar's left end at 34, where the colour has to equal the middle's: the bar
            // is flat, without a gradient.
            EXPECT_LE(distance(probe(image, {40, 5.25}, scale), of(::core(lamp))), 1);
            // The warm glow: centred on (142, 0) with half-axes 426 x 310.5 at the last stop's
            // fraction 0.5; 150 down is 0.483 of the way, between 0.55 k at 0 and 0.22 k at 0.55.
            const double k = lamp == Lamp::daylight ? 1.3 : 1;
            // How far the pixel lies between the two stops. At scale 1 it is 150.5 / 310.5 = 0.485
            // of the radius, and over 0.55 that makes 0.88, so the alpha is about 0.55 - 0.33 x
            // 0.88 = 0.26 before k.
            const double t = (pixelCentre(150, scale) / 310.5) / 0.55;
            const Rgba glow = of(::glow(lamp));
            EXPECT_LE(distance(probe(image, {142, 150}, scale), {glow.r, glow.g, glow.b, (0.55 + (0.22 - 0.55) * t) * k}), 3);
            // Beyond its last stop (0.95) the glow is gone.
            EXPECT_EQ(probe(image, {142, 300}, scale).alpha(), 0);
        }
    }
}

TEST_F(InteriorTest, BottomPropsOnlyWhileTheShelvesLeaveRoom)
{
    // The warranty box's cardboard at (1.5, 40.25) of its 112 x 56 box at (22, 352).
    const QPointF cardboard(22 + 1.5, 352 + 40.25);
    // The stage starts with no papers and no binders, which leaves the box its room.
    EXPECT_TRUE(model->layout().shelves().showsWarrantyBox);
    EXPECT_GT(probe(draw(InteriorPart::bottomProps, 2), cardboard, 2).alpha(), 250);

    QList<ShelfFile> papers;
    for (int i = 0; i < 36; ++i)
        papers.append({QStringLiteral("/var/empty/%1.pdf").arg(i), QStringLiteral("%1.pdf").arg(i), FileKind::pdf, {}});
    stock(papers, 0);
    // Asserted first, because an empty picture only means something once the layout has really
    // dropped the box.
    ASSERT_FALSE(model->layout().shelves().showsWarrantyBox);
    EXPECT_EQ(maxAlpha(draw(InteriorPart::bottomProps, 1)), 0);
}

TEST_F(InteriorTest, OldPapersOnlyWhereTheBindersLeaveRoom)
{
    // The paper stack's face at (4, 20) of the 120 x 24 pile, centred in its 122 x 44 frame at
    // (24, 84): left of where eight binders begin (x 64).
    const QPointF stack(24 + 1 + 12, 84 + 10 + 20 + 5.25);
    const Rgba paper = rgb(0xF7F2E7);
    EXPECT_EQ(model->layout().binders().oldPapersScale, 1.0);
    EXPECT_LE(distance(probe(draw(InteriorPart::structure, 2), stack, 2), paper), 6);
    // Eight is also the most binders the stage has names for; a larger count would read past its
    // list.
    stock({}, 8);
    ASSERT_FALSE(model->layout().binders().oldPapersScale.has_value());
    // The same point now shows the bare back wall, in the shade the structure test expects there.
    EXPECT_LE(distance(probe(draw(InteriorPart::structure, 2), stack, 2), painted(Finish::sage, 0.55)), 2);
}

// Light levels on the model's clock.
class InteriorMotion : public InteriorStage {
protected:
    // Door state and lamp are taken at the moment of the call. Reading is not passive: the store
    // sees a new target only when asked, so the first read after a change sets that motion going.
    double opacity(Layer layer)
    {
        return InteriorLight::opacity(pass(motion), layer, model->doors().state(), prefs.lamp());
    }
    // The values are thrown away; the point is that the store has seen all four layers at the
    // present time.
    void readAll()
    {
        for (const Layer layer : {Layer::shelfPools, Layer::warmGlow, Layer::ceilingGlow, Layer::lampBar})
            opacity(layer);
    }
};

TEST_F(InteriorMotion, EachLightLayerComesOnAfterItsDelayForItsDuration)
{
    struct Case {
        Layer layer;
        double delay;
        double duration;
    };
    const Case cases[] = {
        {Layer::shelfPools, 0.18, 0.6},
        {Layer::warmGlow, 0.16, 0.5},
        {Layer::ceilingGlow, 0.12, 0.4},
        {Layer::lampBar, 0.12, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layer));
        // A fresh store for each layer, so the ajar level left by the case before is not where
        // this one starts.
        motion = MotionStore(&animator);
        setDoors(DoorState::closed);
        EXPECT_EQ(opacity(c.layer), 0);
        const double start = clock->now();
        setDoors(DoorState::open);
        EXPECT_EQ(opacity(c.layer), 0);
        EXPECT_TRUE(animator.isRunning());
        // The steps land just before and after each turn. For the shelf pools, with delay 0.18 and
        // duration 0.6, the reads fall at 0.175, 0.19 and 0.77, and the last at 0.78.
        clock->advance(c.delay - 0.005);
        EXPECT_EQ(opacity(c.layer), 0);
        clock->advance(0.015);
        EXPECT_GT(opacity(c.layer), 0);
        clock->advance(c.duration - 0.02);
        EXPECT_LT(opacity(c.layer), 1);
        EXPECT_GT(opacity(c.layer), 0.9); // ease-out: nearly there
        // Measured from the start rather than added as one more 0.01, so rounding in the earlier
        // steps does not move the end.
        clock->advance(start + c.delay + c.duration - clock->now());
        EXPECT_EQ(opacity(c.layer), 1);
        // The clock alone does not stop the animator; it needs a tick after the motion has ended.
        animator.tick();
        EXPECT_FALSE(animator.isRunning());
        // Ajar they stand at 55 %.
        setDoors(DoorState::peek);
        // Starts the move to the ajar level now. Without this read the store would first meet the
        // new target after the clock had moved, and the value below would not be at rest.
        opacity(c.layer);
        clock->advance(c.delay + c.duration);
        EXPECT_DOUBLE_EQ(opacity(c.layer), 0.55);
    }
}

TEST_F(InteriorMotion, ALampChangeFlickersAndCrossFades)
{
    setDoors(DoorState::open);
    readAll();
    // Relies on the preferences starting out with amber, and gives the colour fade its starting
    // point.
    EXPECT_EQ(LampTone::followed(pass(motion), prefs.lamp()), LampTone::of(Lamp::amber));
    prefs.setLamp(Lamp::daylight);
    // Starts the flicker of all four layers, and the next line the colour fade, at the same clock
    // time, so one start serves both.
    readAll();
    LampTone::followed(pass(motion), prefs.lamp());
    const double start = clock->now();
    struct Step {
        double at;
        double opacity;
    };
    // Down to 20 % in 0.05 s, back in 0.07, to 45 % in 0.05, back in 0.16 (linear, linear,
    // linear, cubic).
    const Step steps[] = {{0.025, 0.6}, {0.05, 0.2}, {0.085, 0.6}, {0.12, 1}, {0.145, 0.725}, {0.17, 0.45}};
    // The odd steps are half ways: 0.025 is half of the first fall from 1 to 0.2, so 0.6; 0.145 is
    // half of the fall from 1 to 0.45, so 0.725. The even steps are the turning points.
    for (const Step& s : steps) {
        moveTo(start + s.at);
        for (const Layer layer : {Layer::shelfPools, Layer::warmGlow, Layer::ceilingGlow, Layer::lampBar})
            EXPECT_NEAR(opacity(layer), s.opacity, 1e-9) << s.at;
    }
    // The colours cross-fade over 0.35 s, ease-in-out: half way at half time.
    moveTo(start + 0.175);
    const LampTone half = LampTone::followed(pass(motion), prefs.lamp());
    const LampTone amber = LampTone::of(Lamp::amber);
    const LampTone daylight = LampTone::of(Lamp::daylight);
    // Strength fades along with the colours: half way between amber's 1 and daylight's 1.3.
    EXPECT_NEAR(half.strength, 1.15, 1e-6);
    EXPECT_NEAR(half.glow.redF(), (amber.glow.redF() + daylight.glow.redF()) / 2, 1e-3);
    EXPECT_NEAR(half.glow.blueF(), (amber.glow.blueF() + daylight.glow.blueF()) / 2, 1e-3);
    EXPECT_NEAR(half.core.greenF(), (amber.core.greenF() + daylight.core.greenF()) / 2, 1e-3);
    // 0.05 + 0.07 + 0.05 + 0.16 = 0.33 ends the flicker, while the colours go on until 0.35.
    moveTo(start + 0.33);
    EXPECT_NEAR(opacity(Layer::lampBar), 1, 1e-9);
    moveTo(start + 0.35);
    EXPECT_EQ(LampTone::followed(pass(motion), prefs.lamp()), daylight);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(InteriorMotion, ThePoolsBlendTheTwoLampsWhileTheyCrossFade)
{
    setDoors(DoorState::open);
    const auto drawPools = [this] {
        const DrawPass p = pass(motion);
        return render(interior, 2, [&](Canvas& c) { Interior{p, Finish::sage, InteriorPart::lightUnder}.paint(c); });
    };
    // Drawing reads the store just as a direct call does: this one records amber, and the one
    // after the lamp change starts the fade.
    drawPools();
    prefs.setLamp(Lamp::daylight);
    const double start = clock->now();
    drawPools();
    // Past the flicker (0.33 s), not yet at the end of the fade (0.35 s).
    moveTo(start + 0.34);
    const QImage image = drawPools();
    // Read from the same store at the same clock time as the picture, so the weights match what
    // was painted.
    const double p = LampFade::followed(pass(motion), prefs.lamp()).progress;
    // Guards the check below: at 1 only daylight would be left, and no blend would be tested.
    ASSERT_GT(p, 0.5);
    ASSERT_LT(p, 1);
    // The top pool's brightest point: amber at 0.3 and daylight at 0.3 x 1.3, weighted by the
    // fade (premultiplied, as the colours in between would give).
    const Rgba amber = of(::glow(Lamp::amber), 0.3 * (1 - p));
    const Rgba daylight = of(::glow(Lamp::daylight), 0.39 * p);
    const double a = amber.a + daylight.a;
    // Each lamp's colour counts by its share of the alpha. With p at 0.9, amber has 0.03 and
    // daylight 0.351 of 0.381 in all, so daylight makes up about 92 % of the colour, not 90 %.
    const Rgba expected{(amber.r * amber.a + daylight.r * daylight.a) / a, (amber.g * amber.a + daylight.g * daylight.a) / a,
                        (amber.b * amber.a + daylight.b * daylight.a) / a, a};
    EXPECT_LE(distance(probe(image, {142, 66 + 0.8 * 64}, 2), expected), 3);
}

TEST_F(InteriorMotion, ALampChangeDuringAFadeStartsFromTheColoursShown)
{
    LampFade::followed(pass(motion), prefs.lamp());
    prefs.setLamp(Lamp::daylight);
    const double start = clock->now();
    LampFade::followed(pass(motion), prefs.lamp());
    moveTo(start + 0.175);
    const LampTone shown = LampFade::followed(pass(motion), prefs.lamp()).shown();
    prefs.setLamp(Lamp::rose);
    const LampFade turned = LampFade::followed(pass(motion), prefs.lamp());
    // The new fade starts from the half-way mix and not from daylight, which had not been reached;
    // otherwise the colours would jump.
    EXPECT_EQ(turned.from, shown);
    EXPECT_EQ(turned.to, LampTone::of(Lamp::rose));
    EXPECT_EQ(turned.progress, 0);
    // The turned fade gets its full 0.35 s from the second change, not the remainder of the first.
    moveTo(start + 0.175 + 0.35);
    EXPECT_EQ(LampFade::followed(pass(motion), prefs.lamp()).shown(), LampTone::of(Lamp::rose));
}

TEST_F(InteriorMotion, WithTheDoorsClosedTheFlickerRunsUnseen)
{
    // The doors are never set here, so the test depends on the stage starting with them closed.
    readAll();
    prefs.setLamp(Lamp::rose);
    readAll();
    const double start = clock->now();
    // The flicker's turning points: its two lows, the full brightness between them, and its end.
    // The closed doors' zero has to hold at each.
    for (const double at : {0.05, 0.12, 0.17, 0.33}) {
        moveTo(start + at);
        EXPECT_EQ(opacity(Layer::lampBar), 0);
        EXPECT_EQ(opacity(Layer::shelfPools), 0);
    }
}

TEST_F(InteriorMotion, ReducedMotionJumps)
{
    // The same animated store, but with the last argument, reduced motion, set.
    const auto reduced = [this] { return DrawPass{CabinetFrame::of(*model), motion, clock->now(), false, true}; };
    readAll();
    setDoors(DoorState::open);
    prefs.setLamp(Lamp::moonlight);
    // Read without moving the clock: both the delay and the rise are skipped.
    EXPECT_EQ(InteriorLight::opacity(reduced(), Layer::shelfPools, DoorState::open, prefs.lamp()), 1);
    EXPECT_EQ(LampTone::followed(reduced(), prefs.lamp()), LampTone::of(Lamp::moonlight));
    // With motion the flicker would be at its lowest here, 0.2.
    clock->advance(0.05);
    EXPECT_EQ(InteriorLight::opacity(reduced(), Layer::lampBar, DoorState::open, prefs.lamp()), 1);
}

} // namespace
