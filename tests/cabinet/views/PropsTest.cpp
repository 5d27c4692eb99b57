#include "cabinet/views/interior/CookieTin.h"
#include "cabinet/views/interior/Envelope.h"
#include "cabinet/views/interior/Letters.h"
#include "cabinet/views/interior/OldPapers.h"
#include "cabinet/views/interior/RolledDegree.h"
#include "cabinet/views/interior/WarrantyBox.h"

#include "CabinetPixels.h"

#include <QTransform>

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;

constexpr double propScale = 2;

template <typename V>
QImage prop(const V& view, QSizeF size)
{
    return render(size, propScale, [&](Canvas& c) { c.moved({10, 10}, [&](Canvas& inner) { view.paint(inner); }); }, {0, 0});
}

QColor at(const QImage& image, QPointF local)
{
    return probe(image, local + QPointF(10, 10), propScale);
}

TEST(Props, OldPapers)
{
    const QImage image = prop(OldPapers{}, {150, 70});
    // The paper stack at (4, 20), between its sheet lines (every 4 points from 3).
    EXPECT_LE(distance(at(image, {60, 20 + 5.25}), rgb(0xF7F2E7)), 1);
    EXPECT_LE(distance(at(image, {60, 20 + 3.25}), rgb(0xD8CFBE)), 1);
    EXPECT_LE(distance(at(image, {60, 20 + 23.25}), rgb(0xD8CFBE)), 1);
    // The red folder at (0, 9), half way down its gradient; its strip and label.
    EXPECT_LE(distance(at(image, {40, 9 + 5.5}), mix(rgb(0xC9775A), rgb(0xA7553D), 5.5 / 11)), 2);
    EXPECT_LE(distance(at(image, {75, 9 + 5.5}), rgb(0xEFE6D6)), 1);
    EXPECT_LE(distance(at(image, {19, 9 + 5.5}), rgb(0xF2EADB)), 1);
    // The lid at (3, 0).
    EXPECT_LE(distance(at(image, {60, 4.5}), mix(rgb(0xDDBB8A), rgb(0xBF9866), 4.5 / 9)), 2);
}

TEST(Props, CookieTin)
{
    const QImage image = prop(CookieTin{}, {110, 80});
    // The body at (3, 9), 76 wide: its brightest blue at 0.32 of the way across.
    EXPECT_LE(distance(at(image, {3 + 0.32 * 76, 45}), rgb(0x3A66B0)), 2);
    // The lid: top to bottom.
    EXPECT_LE(distance(at(image, {41, 8.25}), mix(rgb(0x5383CE), rgb(0x2A529A), 8.25 / 12)), 2);
    // A bar of the band (x 0, 6, ... of the band at (3, 22)): white 0.6 over the body.
    const double x = 3 + 30 + 1;
    const double t = (x - 3) / 76;
    const Rgba body = mix(rgb(0x3A66B0), rgb(0x2B559C), (t - 0.32) / 0.32);
    EXPECT_LE(distance(at(image, {x, 28.25}), over({255, 255, 255, 0.6}, body)), 2);
}

TEST(Props, Envelope)
{
    const Envelope white{{hexColor(0xFAF7F0), hexColor(0xECE6DA)}, 0.06, 20, true};
    const QImage image = render({60, 70}, propScale, [&](Canvas& c) { c.moved({10, 10}, [&](Canvas& e) { white.paint(e, {38, 50}); }); });
    EXPECT_LE(distance(at(image, {5.25, 45.25}), mix(rgb(0xFAF7F0), rgb(0xECE6DA), 45.25 / 50)), 2);
    EXPECT_LE(distance(at(image, {29, 35}), rgb(0xB9735A)), 1);
    // Under the flap: black 0.06 over the paper.
    EXPECT_LE(distance(at(image, {19.25, 4.25}), over({0, 0, 0, 0.06}, mix(rgb(0xFAF7F0), rgb(0xECE6DA), 4.25 / 50))), 2);
    // No stamp asked for, none drawn.
    const Envelope brown{{hexColor(0xD9BC8C), hexColor(0xC6A473)}, 0.09, 22, false};
    const QImage plain = render({60, 70}, propScale, [&](Canvas& c) { c.moved({10, 10}, [&](Canvas& e) { brown.paint(e, {38, 50}); }); });
    EXPECT_LE(distance(at(plain, {29, 35}), mix(rgb(0xD9BC8C), rgb(0xC6A473), 35.0 / 50)), 2);
}

TEST(Props, LettersLeanInTheInterior)
{
    const QImage image = render({284, 414}, propScale, [](Canvas& c) { Letters{}.paint(c); });
    // The front envelope's stamp: (29, 35) of a 38 x 50 envelope, turned -3 degrees about its
    // bottom-left corner and moved to (112, 210).
    QTransform tilt;
    tilt.translate(112, 210);
    tilt.translate(0, 50);
    tilt.rotate(-3);
    tilt.translate(0, -50);
    EXPECT_LE(distance(probe(image, tilt.map(QPointF(29, 35)), propScale), rgb(0xB9735A)), 2);
    // The back envelope shows left of the front one.
    QTransform back;
    back.translate(106, 204);
    back.translate(0, 56);
    back.rotate(-8);
    back.translate(0, -56);
    EXPECT_LE(distance(probe(image, back.map(QPointF(3, 50)), propScale), mix(rgb(0xD9BC8C), rgb(0xC6A473), 50.0 / 56)), 3);
    // Both stand on the middle board: nothing below y 262.
    for (int x = 0; x < image.width(); ++x)
        ASSERT_LT(image.pixelColor(x, int(266 * propScale)).alpha(), 10);
}

TEST(Props, WarrantyBox)
{
    const QImage image = prop(WarrantyBox{}, {140, 90});
    // Cardboard between two ribs, under the lid and beside the label.
    EXPECT_LE(distance(at(image, {1.5, 40.25}), mix(rgb(0xE6DAC5), rgb(0xD2C3A8), 40.25 / 56)), 2);
    // A rib: black 3.5 % over the cardboard.
    EXPECT_LE(distance(at(image, {3.25, 40.25}), over({0, 0, 0, 0.035}, mix(rgb(0xE6DAC5), rgb(0xD2C3A8), 40.25 / 56))), 2);
    EXPECT_LE(distance(at(image, {56, 5.75}), mix(rgb(0xEEE4D2), rgb(0xDCCDB2), 5.75 / 11)), 2);
    // The label: its card inside the brass border, and the border itself.
    EXPECT_LE(distance(at(image, {36.25, 24.25}), rgb(0xF7F1E4)), 1);
    EXPECT_LE(distance(at(image, {34.75, 30.25}), rgb(0xB8934A)), 2);
    // Some ink of "warranty" in the label's middle.
    int ink = 0;
    for (double x = 40; x < 72; x += 0.5)
        for (double y = 25; y < 37; y += 0.5)
            ink += at(image, {x, y}).lightness() < 150;
    EXPECT_GT(ink, 20);
}

TEST(Props, RolledDegree)
{
    const QImage image = prop(RolledDegree{}, {120, 50});
    EXPECT_LE(distance(at(image, {20, 9}), mix(rgb(0xFCF8EE), rgb(0xEADFC7), 0.5 / 0.62)), 2);
    // The ribbon, 7 wide: dark at its sides, light in the middle.
    EXPECT_LE(distance(at(image, {38 + 3.25, 10}), mix(rgb(0x8E2E26), rgb(0xB9473B), 3.25 / 3.5)), 2);
    EXPECT_LE(distance(at(image, {38 + 0.25, 10}), rgb(0x8E2E26)), 8);
    EXPECT_LE(distance(at(image, {86.5, 9}), rgb(0xCDBF9F)), 1);
    EXPECT_LE(distance(at(image, {86.5, 4}), rgb(0xEFE6D2)), 1);
}

TEST(Props, LineAndBarCounts)
{
    // Six sheet lines in a 24-high stack; 13 bars on the tin's band; 38 ribs on the box.
    const QImage papers = prop(OldPapers{}, {150, 70});
    int lines = 0;
    for (double y = 20; y < 44; y += 0.5)
        lines += distance(at(papers, {60, y + 0.25}), rgb(0xD8CFBE)) <= 1;
    EXPECT_EQ(lines, 6 * 2);
    const QImage tin = prop(CookieTin{}, {110, 80});
    int bars = 0;
    bool inBar = false;
    for (double x = 3; x < 79; x += 0.5) {
        const bool light = at(tin, {x + 0.25, 28.25}).lightness() > 170;
        bars += light && !inBar;
        inBar = light;
    }
    EXPECT_EQ(bars, 13);
    const QImage box = prop(WarrantyBox{}, {140, 90});
    int ribs = 0;
    for (double x = 0; x < 112; x += 0.5)
        ribs += at(box, {x + 0.25, 48}).lightness() < at(box, {1.5, 48}).lightness() - 3;
    EXPECT_EQ(ribs, 38 * 2);
}

} // namespace
