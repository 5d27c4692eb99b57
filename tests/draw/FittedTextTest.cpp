/*
 * Lays text out with FittedText and checks the outcome in two ways. Most checks read what the
 * layout reports: scale, line count, used size, shown text and whether it was cut. The others draw
 * it through renderImage and look for ink in the pixels, which shows that the measured size and
 * the drawn size agree. Sizes are in design points, so column numbers taken from an image are
 * divided by the render scale before they are compared.
 */
#include "draw/FittedText.h"

#include "Pixels.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// The leftmost and rightmost device columns holding ink.
std::pair<int, int> inkColumns(const QImage& image, int threshold)
{
    // The start values lie outside the image on opposite sides, so the first inked pixel replaces
    // both. A blank image keeps them and returns {width, -1}, with right less than left.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(FittedText, FontsAreTheInstalledFaces)
{
    // QFontInfo tells which face Qt really resolved, so a font that is not installed shows up here
    // as its substitute instead of passing under the name asked for.
    EXPECT_EQ(QFontInfo(Fonts::font(Fonts::systemFamily(), 11, QFont::Medium)).family(), QStringLiteral("Inter"));
    EXPECT_EQ(QFontInfo(Fonts::font(Fonts::handwritingFamily(), 12.5)).family(), QStringLiteral("Dancing Script"));
}

TEST(FittedText, SizesAreDesignPointsOnEveryDevice)
{
    const TextStyle style = TextStyle::handwriting(12.5, Qt::black);
    // The zero box sets no limit: the text still measures between 30 and 90 points wide.
    const FittedText text(QStringLiteral("wifi: Home"), style, QSizeF(0, 0));
    const double width = text.usedSize().width();
    EXPECT_GT(width, 30);
    EXPECT_LT(width, 90);
    // Drawn at 1x and 3x, the ink spans 1 and 3 times the same design width.
    const auto inkWidth = [&](double scale) {
        const QImage image = renderImage({120, 30}, scale, [&](Canvas& c) { c.text(text, QPointF(0, 0)); });
        const auto [left, right] = inkColumns(image, 100);
        // Both columns hold ink, hence the + 1. Columns 6 to 155 at 3x are 150 columns, or 50
        // design points.
        return (right - left + 1) / scale;
    };
    // One column at 1x is a whole design point, so rounding to pixels alone can move the narrower
    // picture's edges by about that much.
    EXPECT_NEAR(inkWidth(1), inkWidth(3), 1.5);
    // Ink and measured width differ a little, because glyphs have space at their sides and script
    // letters can lean past it.
    EXPECT_NEAR(inkWidth(3), width, 4);
}

TEST(FittedText, ShrinksBeforeItCuts)
{
    TextStyle style = TextStyle::handwriting(12.5, Qt::black);
    style.lineLimit = 9;
    style.minimumScale = 0.6;
    const QSizeF box(100, 136);

    const FittedText shortNote(QStringLiteral("passport: locker\nresume: Work"), style, box);
    EXPECT_EQ(shortNote.scale(), 1);
    EXPECT_EQ(shortNote.lineCount(), 2);
    EXPECT_FALSE(shortNote.isTruncated());

    // Twelve typed lines: more than nine at full size, so the type shrinks, but not below 0.6.
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const FittedText twelve(lines.join(u'\n'), style, box);
    // Shrinking cannot join typed lines, so twelve stay above the limit of nine at any scale. The
    // text therefore ends up both smaller and cut, with the ellipsis closing the ninth line.
    EXPECT_LT(twelve.scale(), 1);
    EXPECT_GE(twelve.scale(), 0.6);
    EXPECT_TRUE(twelve.isTruncated());
    EXPECT_EQ(twelve.lineCount(), 9);
    EXPECT_TRUE(twelve.shownText().endsWith(QChar(0x2026)));
    EXPECT_TRUE(twelve.shownText().startsWith(QStringLiteral("line 1\nline 2\n")));

    // Long words wrap within the box and shrink to stay within nine lines.
    const FittedText wordy(QStringLiteral("the quick brown fox jumps over the lazy dog ").repeated(4), style, box);
    // The sentence is 44 characters, so four copies make 176 with no typed break. The line count
    // here comes from wrapping, which a smaller scale does reduce.
    EXPECT_LE(wordy.lineCount(), 9);
    EXPECT_LE(wordy.usedSize().width(), box.width() + 0.01);
    EXPECT_LE(wordy.usedSize().height(), box.height() + 0.01);
    EXPECT_GE(wordy.scale(), 0.6);
}

TEST(FittedText, UserTextIsPlain)
{
    const QString markup = QStringLiteral("<b>bold</b> &amp; <i>x</i>");
    const FittedText text(markup, TextStyle::system(11, QFont::Medium, Qt::black), QSizeF(400, 0));
    // Tags and the entity come back letter for letter. Were the text read as rich text, the tags
    // would vanish and the entity would become a single ampersand.
    EXPECT_EQ(text.shownText(), markup);
    EXPECT_EQ(text.lineCount(), 1);
    const FittedText empty(QString(), TextStyle::system(11, QFont::Medium, Qt::black), QSizeF(100, 50));
    // No text means no lines, not one blank line.
    EXPECT_EQ(empty.lineCount(), 0);
}

TEST(FittedText, CentresInItsBox)
{
    TextStyle style = TextStyle::handwriting(9, QColor(0x3E, 0x3A, 0x5A));
    style.alignment = Qt::AlignCenter;
    const FittedText label(QStringLiteral("warranty"), style, QSizeF(44, 17));
    const QImage image = renderImage({44, 17}, 4, [&](Canvas& c) { c.text(label, QPointF(0, 0)); });
    const auto [left, right] = inkColumns(image, 60);
    // This guards the check below. A blank 176-pixel-wide image gives 176 and -1, whose middle is
    // 21.875 points, and that would pass as centred.
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0 / 4, 22, 2);
}

TEST(FittedText, MeasuresTheWidthOfOneUnwrappedLine)
{
    const TextStyle style = TextStyle::system(11, QFont::Medium, Qt::white);
    const QString word = QStringLiteral("report");
    EXPECT_EQ(FittedText::width(QString(), style), 0);
    const double one = FittedText::width(word, style);
    EXPECT_GT(one, 20);
    // Never wrapped, however long: twenty words measure twenty times one (and the spaces).
    const QString many = QStringList(20, word).join(u' ');
    // Twenty words joined by single spaces have nineteen gaps, so the space is measured by itself
    // and counted nineteen times.
    const double spaces = FittedText::width(QStringLiteral(" "), style);
    EXPECT_NEAR(FittedText::width(many, style), 20 * one + 19 * spaces, 1);
    // What it measures is what a label of that width shows without a cut.
    TextStyle label = style;
    label.lineLimit = 1;
    // Rounding up to a whole point keeps a fraction lost in layout from cutting the last letter.
    EXPECT_FALSE(FittedText(many, label, QSizeF(std::ceil(FittedText::width(many, style)), 0)).isTruncated());
}

TEST(FittedText, CutsAOneLineNameInTheMiddle)
{
    TextStyle style = TextStyle::system(11, QFont::Medium, Qt::white);
    style.lineLimit = 1;
    style.elision = Qt::ElideMiddle;
    const QString name = QStringLiteral("Quarterly report for the board meeting in March, final version 2.pdf");
    struct Case {
        const char* what;
        QString shown;
    };
    const FittedText fitted(name, style, QSizeF(150, 0));
    EXPECT_TRUE(fitted.isTruncated());
    EXPECT_LE(fitted.usedSize().width(), 150.01);
    // The laid-out label and the static helper reach a middle cut by separate calls, so both
    // results go through the same checks.
    for (const Case& c : {Case{"fitted", fitted.shownText()}, Case{"elided", FittedText::elided(name, style, 150, Qt::ElideMiddle)}}) {
        EXPECT_TRUE(c.shown.startsWith(QStringLiteral("Quarterly"))) << c.what << ": " << c.shown.toStdString();
        EXPECT_TRUE(c.shown.endsWith(QStringLiteral("2.pdf"))) << c.what << ": " << c.shown.toStdString();
        EXPECT_EQ(c.shown.count(QChar(0x2026)), 1) << c.what;
        EXPECT_LE(FittedText::width(c.shown, style), 150.01) << c.what;
    }
    // A name that fits stays whole; a text cut below its first line keeps its start.
    EXPECT_EQ(FittedText::elided(QStringLiteral("tax.pdf"), style, 150, Qt::ElideMiddle), QStringLiteral("tax.pdf"));
    // The style still asks for a middle cut, but with two lines allowed the ellipsis must come at
    // the end of the text.
    style.lineLimit = 2;
    const FittedText twoLines(name, style, QSizeF(150, 0));
    EXPECT_TRUE(twoLines.isTruncated());
    EXPECT_TRUE(twoLines.shownText().endsWith(QChar(0x2026))) << twoLines.shownText().toStdString();
}

} // namespace
