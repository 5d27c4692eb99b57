#include "onboarding/SamplePaper.h"

#include "../draw/Pixels.h"

#include <gtest/gtest.h>

namespace {

TEST(SamplePaper, SizesOfTheFullAndTheSmallSheet)
{
    const SamplePaper full{QStringLiteral("Passport scan.pdf"), false};
    const SamplePaper small{QString(), true};
    struct Row {
        const SamplePaper& paper;
        QSizeF sheet;
        double badgeFont;
        bool named;
    };
    for (const Row& row : {Row{full, {46, 58}, 8, true}, Row{small, {34, 44}, 6.5, false}}) {
        SCOPED_TRACE(row.named);
        EXPECT_EQ(row.paper.sheet(), row.sheet);
        EXPECT_EQ(row.paper.badgeFontSize(), row.badgeFont);
        EXPECT_EQ(row.paper.showsName(), row.named);
    }
    EXPECT_EQ(small.size(), QSizeF(34, 44)) << "no label, no gap";
    EXPECT_TRUE(small.labelFrame().isEmpty());

    // The label hangs 5 below the sheet; the name is wider than the sheet, so it sets the width.
    const QRectF label = full.labelFrame();
    EXPECT_EQ(label.top(), 58 + 5);
    EXPECT_GT(label.width(), 46);
    EXPECT_EQ(full.size(), QSizeF(label.width(), label.bottom()));
    EXPECT_EQ(full.sheetFrame(), QRectF((label.width() - 46) / 2, 0, 46, 58));
}

TEST(SamplePaper, WhiteSheetRedBadgeNameOnACapsule)
{
    const SamplePaper paper{QStringLiteral("Passport scan.pdf"), false};
    const QRectF sheet = paper.sheetFrame();
    const double scale = 2;
    const QImage image = renderImage(paper.size(), scale, [&](Canvas& c) { paper.paint(c); });

    // The badge sits 0.12 h above the bottom edge: 0.62 w x 0.2 h, red, "PDF" on it in white.
    const QPointF badgeCorner(sheet.left() + 0.19 * 46 + 1.5, sheet.top() + 0.68 * 58 + 1.5);
    EXPECT_LE(colorDistance(pixelAt(image, badgeCorner, scale), QColor(0xC9, 0x36, 0x2D)), 2);
    EXPECT_LE(colorDistance(pixelAt(image, {sheet.left() + 6, sheet.top() + 20}, scale), Qt::white), 2);
    EXPECT_LE(colorDistance(pixelAt(image, {sheet.left() + 23, sheet.bottom() - 3}, scale), Qt::white), 2)
        << "below the badge";
    // Folded: the flap's level leg is a faint dark line on white; past the diagonal there is no sheet.
    const QPointF leg(sheet.right() - 6, sheet.top() + 12.88);
    const QColor line = pixelAt(image, leg, scale);
    EXPECT_LT(line.red(), 250);
    EXPECT_LT(pixelAt(image, {sheet.right() - 1, sheet.top() + 1}, scale).alpha(), 60);

    // The label: a translucent white capsule (75 %) with dark text.
    const QRectF label = paper.labelFrame();
    const QColor capsule = pixelAt(image, {label.left() + 3, label.center().y()}, scale);
    EXPECT_NEAR(capsule.alpha(), 191, 3);
    bool hasInk = false;
    for (double x = label.left() + 8; x < label.right() - 8 && !hasInk; x += 0.5)
        hasInk = pixelAt(image, {x, label.center().y()}, scale).red() < 120;
    EXPECT_TRUE(hasInk) << "the name is written";
}

} // namespace
