#include "cabinet/views/View.h"
#include "cabinet/views/locker/LockerDoorFront.h"
#include "cabinet/views/locker/LockerView.h"
#include "cabinet/views/locker/Passport.h"
#include "cabinet/views/locker/StatusLight.h"
#include "draw/Fonts.h"

#include "CabinetPixels.h"
#include "PreviewCabinet.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

using namespace CabinetPixels;
using State = Locker::State;

// Where things lie in the compartment's own 112 x 110 points: the door's face at (5, 5), the
// velvet at (6, 6), the light's centre at (5 + 48 + 3, 5 + 74 + 3).
const QPointF doorAt(5, 5);
const QPointF velvetAt(6, 6);
const QPointF lightCentre(56, 82);

// The door front's metal at a point of its face: #484D53 under its sheen, white 0.12 fading out by
// 0.45, then black growing to 0.10 (the stops interpolated premultiplied).
Rgba doorMetal(QPointF face)
{
    const double t = along(face, {102, 100}, {0.22, -0.11}, {0.78, 1.11});
    const Rgba metal = rgb(0x484D53);
    if (t < 0.45)
        return over({255, 255, 255, 0.12 * (1 - t / 0.45)}, metal);
    return over({0, 0, 0, 0.10 * (t - 0.45) / 0.55}, metal);
}

// The velvet lining at a point well inside it, where its inner shadow has faded: a radial gradient
// about (0.4, 0.18) of 100 x 98, radius 110, stops #74283A, #4A1724 at 0.64, #331019.
Rgba velvetAtPoint(QPointF p)
{
    const double t = std::hypot(p.x() - 40, p.y() - 0.18 * 98) / 110;
    if (t <= 0.64)
        return mix(rgb(0x74283A), rgb(0x4A1724), t / 0.64);
    return mix(rgb(0x4A1724), rgb(0x331019), (t - 0.64) / 0.36);
}

// The centre of the device pixel under a design coordinate.

// A hinge's brass x points in from its leading edge: dark, light at the middle, dark again.
Rgba hingeBrass(double x)
{
    const double t = x / 4;
    return t < 0.5 ? mix(rgb(0x9C7A3C), rgb(0xEAD39C), t / 0.5) : mix(rgb(0xEAD39C), rgb(0x9C7A3C), (t - 0.5) / 0.5);
}

// A velvet point clear of every keepsake and far from the edges.
const QPointF bareVelvet(30, 85);

class LockerViewTest : public PreviewCabinet {
protected:
    QImage draw(double scale, bool night = false, bool showsDoor = true, bool reduceMotion = false, QPointF origin = {},
                QSizeF size = LockerView::size)
    {
        const DrawPass p = pass(night, reduceMotion);
        return render(size, scale, [&](Canvas& c) {
            View::nightDim(c, night, [&](Canvas& d) { LockerView{p, p.frame.locker, p.frame.pointer, true, showsDoor, true}.paint(d); });
        }, origin);
    }

    double doorAngle(bool reduceMotion = false) const
    {
        const DrawPass p = pass(false, reduceMotion);
        return LockerView{p, p.frame.locker, p.frame.pointer}.doorAngle();
    }
    double lightOpacity() const
    {
        const DrawPass p = pass();
        return LockerView{p, p.frame.locker, p.frame.pointer}.lightOpacity();
    }
};

TEST(StatusLight, LooksOfEachState)
{
    const struct {
        State state;
        quint32 color;
        bool glows;
        bool pulses;
    } looks[] = {
        {State::notSetUp, 0x5D6166, false, false}, {State::locked, 0xE9B45A, true, false},
        {State::unlocking, 0xE9B45A, true, true},  {State::unlocked, 0x6FD08C, true, false},
        {State::locking, 0xE9B45A, true, true},
    };
    for (const auto& l : looks) {
        const StatusLight::Look look = StatusLight::look(l.state);
        EXPECT_EQ(look.color, hexColor(l.color)) << int(l.state);
        EXPECT_EQ(look.glow.alpha() > 0, l.glows) << int(l.state);
        if (l.glows) {
            EXPECT_EQ(look.glow, look.color) << int(l.state);
        }
        EXPECT_EQ(look.pulses, l.pulses) << int(l.state);
    }
}

TEST(StatusLight, OnePulseIsDownAndUpIn0_7Seconds)
{
    // Phases 1 and 0.25, each change eased in and out over 0.35 s: halfway is halfway.
    const struct {
        double at;
        double opacity;
    } pulse[] = {{0, 1}, {0.175, 0.625}, {0.35, 0.25}, {0.525, 0.625}, {0.7, 1}, {1.05, 0.25}, {7.0, 1}};
    for (const auto& p : pulse)
        EXPECT_NEAR(StatusLight::pulse(p.at), p.opacity, 1e-9) << p.at;
    EXPECT_NEAR(StatusLight::pulsePeriod(), 0.7, 1e-12);
}

TEST_F(LockerViewTest, TheLightOfEachLockerStateByDayAndNight)
{
    // With the door shut (every state but unlocked; unlocked with the door's face drawn alone).
    const struct {
        State state;
        quint32 color;
        bool glows;
    } lights[] = {
        {State::notSetUp, 0x5D6166, false},
        {State::locked, 0xE9B45A, true},
        {State::unlocking, 0xE9B45A, true},
        {State::locking, 0xE9B45A, true},
    };
    // A point of the face 1 point right of the light's rim, lit only by the glow.
    const QPointF beside = lightCentre + QPointF(4, 0);
    for (const auto& l : lights) {
        make(l.state);
        for (double scale : {1.0, 2.0})
            for (bool night : {false, true}) {
                const QImage image = draw(scale, night);
                const std::string what = std::to_string(int(l.state)) + (night ? " night @" : " day @") + std::to_string(scale);
                EXPECT_LE(distance(probe(image, lightCentre, scale), dimmed(rgb(l.color), night)), 3) << what;
                const Rgba metal = dimmed(doorMetal(beside - doorAt), night);
                const int glow = distance(probe(image, beside, scale), metal);
                if (l.glows) {
                    EXPECT_GT(glow, 12) << what;
                } else {
                    EXPECT_LE(glow, 3) << what;
                }
            }
    }
    // Open, the light is green on the face the door turned away.
    QImage face(102 * 2, 100 * 2, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    {
        QPainter painter(&face);
        painter.scale(2, 2);
        Canvas canvas(painter);
        LockerDoorFront{State::unlocked}.paint(canvas);
    }
    EXPECT_LE(distance(probe(face, lightCentre - doorAt, 2), rgb(0x6FD08C)), 3);
}

TEST_F(LockerViewTest, TheLightPulsesOnlyWhileOpeningOrClosing)
{
    // Locked: steady, and nothing asks for frames.
    EXPECT_EQ(lightOpacity(), 1);
    clock->advance(0.35);
    EXPECT_EQ(lightOpacity(), 1);
    EXPECT_FALSE(animator.isRunning());

    // Opening: from full brightness down to 0.25 and back, for as long as it lasts.
    locker().setPreviewState(State::unlocking);
    EXPECT_EQ(lightOpacity(), 1);
    EXPECT_TRUE(animator.isRunning());
    clock->advance(0.35);
    EXPECT_NEAR(lightOpacity(), 0.25, 1e-9);
    // The whole light takes the opacity: amber at 0.25 over the door's metal.
    const QImage dim = draw(2);
    EXPECT_LE(distance(probe(dim, lightCentre, 2), mix(doorMetal(lightCentre - doorAt), rgb(0xE9B45A), 0.25)), 4);
    clock->advance(0.35 + 7 * 0.7);
    EXPECT_NEAR(lightOpacity(), 1, 1e-9);
    clock->advance(0.175);
    EXPECT_NEAR(lightOpacity(), 0.625, 1e-9);

    // Open: steady again, and the frames stop.
    locker().setPreviewState(State::unlocked);
    EXPECT_EQ(lightOpacity(), 1);
    clock->advance(0.35);
    EXPECT_EQ(lightOpacity(), 1);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());

    // Closing pulses afresh, from full brightness.
    locker().setPreviewState(State::locking);
    clock->advance(0.01);
    EXPECT_EQ(lightOpacity(), 1);
    clock->advance(0.35);
    EXPECT_NEAR(lightOpacity(), 0.25, 1e-9);
}

TEST_F(LockerViewTest, TheDoorSwingsOpenOnItsSpringWhileUnlocked)
{
    EXPECT_EQ(doorAngle(), 0);
    locker().setPreviewState(State::unlocked);
    EXPECT_NEAR(doorAngle(), 0, 1e-9);
    // Response 0.75 s, damping 0.7: it overshoots by exp(-0.7 pi / sqrt(1 - 0.49)) = 4.6 % at
    // pi / (2 pi / 0.75 * sqrt(1 - 0.49)) = 0.5251 s.
    const double omega = 2 * M_PI / 0.75 * std::sqrt(1 - 0.49);
    clock->advance(M_PI / omega);
    EXPECT_NEAR(doorAngle(), 114 * (1 + std::exp(-0.7 * M_PI / std::sqrt(1 - 0.49))), 0.05);
    clock->advance(4);
    EXPECT_NEAR(doorAngle(), 114, 1e-3);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());

    // Locking shuts it on the same spring; less motion shuts it at once.
    locker().setPreviewState(State::locking);
    EXPECT_NEAR(doorAngle(true), 0, 1e-9);
    locker().setPreviewState(State::unlocked);
    EXPECT_NEAR(doorAngle(true), 114, 1e-9);
}

TEST_F(LockerViewTest, ShutTheDoorHidesTheVelvetOpenItShowsIt)
{
    const QPointF velvet = velvetAt + bareVelvet;
    for (double scale : {1.0, 2.0})
        for (bool night : {false, true}) {
            make(State::locked);
            motion.forget(QStringLiteral("locker:"));
            const QImage shut = draw(scale, night);
            EXPECT_LE(distance(probe(shut, velvet, scale), dimmed(doorMetal(velvet - doorAt), night)), 3);
            // The door's metal, its hinge and its dial's brass.
            EXPECT_LE(distance(probe(shut, doorAt + QPointF(20, 50), scale), dimmed(doorMetal({20, 50}), night)), 3);
            EXPECT_LE(distance(probe(shut, doorAt + QPointF(1.1, 25), scale), dimmed(hingeBrass(pixelCentre(6.1, scale) - 4), night)), 4);

            // Opened on a fresh store: already at rest at 114 degrees, the velvet bare.
            make(State::unlocked);
            motion.forget(QStringLiteral("locker:"));
            const QImage open = draw(scale, night);
            EXPECT_LE(distance(probe(open, velvet, scale), dimmed(velvetAtPoint(bareVelvet), night)), 3);
        }
    // Turned past square, the door stands left of its hinge showing its dark inside.
    const QImage open = draw(2, false, true, false, {-60, 0}, {172, 110});
    const QColor inside = probe(open, {-12, 55}, 2, {-60, 0});
    EXPECT_LE(distance(inside, rgb(0x3B3F44)), 14);
    make(State::locked);
    motion.forget(QStringLiteral("locker:"));
    const QImage shut = draw(2, false, true, false, {-60, 0}, {172, 110});
    EXPECT_EQ(probe(shut, {-12, 55}, 2, {-60, 0}).alpha(), 0);
}

TEST_F(LockerViewTest, WithoutItsDoorTheCompartmentShowsTheVelvet)
{
    for (State state : {State::notSetUp, State::locked, State::unlocked}) {
        make(state);
        const QImage image = draw(2, false, false);
        EXPECT_LE(distance(probe(image, velvetAt + bareVelvet, 2), velvetAtPoint(bareVelvet)), 3) << int(state);
        // The compartment's charcoal shows along its rim.
        EXPECT_LE(distance(probe(image, {3, 55}, 2), rgb(0x3B3F44)), 14) << int(state);
    }
}

// The keepsakes on the velvet: the passport's navy, the front ID card's header, the bangle's gold.
struct Keepsakes {
    bool cards;
    QPointF bangle;
};

class KeepsakesTest : public LockerViewTest {
protected:
    // Velvet points: the middle of the front card's header (23, 2.5 of the card, turned 6 degrees
    // about its centre (23, 14.5), the card at (46, 44)), the bangle's left side (1.5 in from its
    // box's left edge, halfway down its 12 points), the passport's cover low in the middle.
    static QPointF cardHeader()
    {
        const double a = 6 * M_PI / 180;
        return QPointF(46 + 23 + 12 * std::sin(a), 44 + 14.5 - 12 * std::cos(a));
    }

    static QPointF passportCover()
    {
        // (18, 45) of the booklet, turned -7 degrees about its centre (18, 25), the booklet at (10, 18).
        const double a = -7 * M_PI / 180;
        return QPointF(10 + 18 - 20 * std::sin(a), 18 + 25 + 20 * std::cos(a));
    }

    void expect(const Keepsakes& k, bool night)
    {
        for (double scale : {1.0, 2.0}) {
            const QImage image = draw(scale, night, false);
            const std::string what = (night ? "night @" : "day @") + std::to_string(scale);
            // Leading to trailing: #172046, #26346A at 0.14, #212D5C; the middle is 0.36/0.86 on.
            const Rgba navy = mix(rgb(0x26346A), rgb(0x212D5C), 0.36 / 0.86);
            EXPECT_LE(distance(probe(image, velvetAt + passportCover(), scale), dimmed(navy, night)), 3) << what;
            const int header = distance(probe(image, velvetAt + cardHeader(), scale), dimmed(rgb(0xF3C38E), night));
            if (k.cards) {
                EXPECT_LE(header, 4) << what;
            } else {
                EXPECT_GT(header, 30) << what;
            }
            for (QPointF at : {QPointF(58, 78), QPointF(62, 12)}) {
                const int gold = distance(probe(image, velvetAt + at + QPointF(1.5, 6), scale), dimmed(rgb(0xDDB65E), night));
                if (at == k.bangle) {
                    EXPECT_LE(gold, 3) << what << " bangle at " << at.x();
                } else {
                    EXPECT_GT(gold, 30) << what << " no bangle at " << at.x();
                }
            }
        }
    }
};

TEST_F(KeepsakesTest, ClosedOrEmptyTheyLieAsEver)
{
    for (bool night : {false, true}) {
        make(State::locked, papers(3));
        expect({true, {58, 78}}, night);
        make(State::notSetUp);
        expect({true, {58, 78}}, night);
        make(State::unlocked);
        expect({true, {58, 78}}, night);
    }
}

TEST_F(KeepsakesTest, PapersInTheOpenLockerMoveThemAside)
{
    for (bool night : {false, true}) {
        make(State::unlocked, papers(1));
        expect({false, {62, 12}}, night);
        make(State::unlocking, papers(4));
        expect({true, {58, 78}}, night);
    }
}

TEST(Passport, NavyBookletWithGoldEmblemAndTitle)
{
    for (double scale : {1.0, 2.0}) {
        const QImage image = render(Passport::size, scale, [](Canvas& c) { Passport{}.paint(c); });
        const Rgba navy = mix(rgb(0x26346A), rgb(0x212D5C), 0.36 / 0.86);
        EXPECT_LE(distance(probe(image, {18, 45}, scale), navy), 3);
        // Near the leading edge: #172046 toward #26346A.
        EXPECT_LE(distance(probe(image, {1.5, 45}, scale), mix(rgb(0x172046), rgb(0x26346A), pixelCentre(1.5, scale) / 36 / 0.14)), 3);
        // The emblem: a ring 1.5 wide inside the 14 x 14 box at (11, 12).
        // (A whole pixel at 1x also catches a sliver of the ring's curve.)
        EXPECT_LE(distance(probe(image, {18, 12.5}, scale), rgb(0xCFAB5E)), scale == 1 ? 10 : 3);
        EXPECT_LE(distance(probe(image, {18, 19}, scale), navy), 4);
    }

    // The title: gold ink only in its line from y 31, centred in the 36 points, as wide as
    // "PASSPORT" in bold 4.5-point letters spaced 0.5 apart.
    const double scale = 4;
    const QImage image = render(Passport::size, scale, [](Canvas& c) { Passport{}.paint(c); });
    const auto gold = [&](int x, int y) { return image.pixelColor(x, y).red() > 110; };
    QRect ink;
    for (int y = int(27 * scale); y < int(44 * scale); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (gold(x, y))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top() / scale, 31);
    EXPECT_LE(ink.bottom() / scale, 31 + 6);
    QFont font = Fonts::font(Fonts::systemFamily(), 4.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    const QFontMetricsF metrics(font, &Fonts::layoutDevice());
    // The advance ends with one letter spacing after the last letter.
    const double width = metrics.horizontalAdvance(QString::fromLatin1(Passport::title)) - 0.5;
    EXPECT_NEAR(ink.width() / scale, width, 1.5) << width;
    EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0 / scale, 18, 1.0);
    EXPECT_NEAR(ink.height() / scale, metrics.capHeight(), 1.0) << metrics.capHeight();
}

} // namespace
