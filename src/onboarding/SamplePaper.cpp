/*
 * Lays out and draws a sample sheet from just its name and the small flag. The sheet and the
 * measured label give size(), the two frames centre both within that width, and paint() draws into
 * those frames. Nothing is cached: each call measures the label again, so layout and drawing agree
 * as long as both take their font from labelStyle().
 */
#include "onboarding/SamplePaper.h"

#include "draw/Color.h"
#include "draw/FittedText.h"
#include "draw/TextStyle.h"
#include "onboarding/PageShape.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr double labelPadX = 6;
constexpr double labelPadY = 2;

TextStyle labelStyle()
{
    return TextStyle::system(11, QFont::Medium, hexColor(0x2B2520));
}

} // namespace

QSizeF SamplePaper::sheet() const
{
    return small ? QSizeF(34, 44) : QSizeF(46, 58);
}

QSizeF SamplePaper::labelSize() const
{
    if (!showsName())
        return {};
    const TextStyle style = labelStyle();
    const double textWidth = std::ceil(FittedText::width(name, style));
    // The height is measured at one point more than the rounded-up width, which leaves the name
    // room to stay on one line.
    const double textHeight = FittedText(name, style, {textWidth + 1, 0}).usedSize().height();
    return {textWidth + 2 * labelPadX, textHeight + 2 * labelPadY};
}

QSizeF SamplePaper::size() const
{
    const QSizeF page = sheet();
    if (!showsName())
        return page;
    const QSizeF label = labelSize();
    return {std::max(page.width(), label.width()), page.height() + spacing + label.height()};
}

QRectF SamplePaper::sheetFrame() const
{
    const QSizeF page = sheet();
    // The wider of sheet and label sets the width: under an 80-point label the 46-point sheet
    // starts at x = 17.
    return {(size().width() - page.width()) / 2, 0, page.width(), page.height()};
}

QRectF SamplePaper::labelFrame() const
{
    if (!showsName())
        return {};
    const QSizeF label = labelSize();
    return {(size().width() - label.width()) / 2, sheet().height() + spacing, label.width(), label.height()};
}

void SamplePaper::paint(Canvas& canvas) const
{
    paintSheet(canvas, sheetFrame());
    if (showsName())
        paintLabel(canvas, labelFrame());
}

void SamplePaper::paintSheet(Canvas& canvas, const QRectF& frame) const
{
    const QPainterPath page = PageShape().path(frame);
    canvas.dropShadow(page, Shadow{QColor::fromRgbF(0, 0, 0, 0.18f), 4, {0, 2}});
    canvas.fill(page, frame, QColor(Qt::white));
    canvas.saved([&](Canvas& c) {
        // Without a brush the path is only stroked, which adds the outline and the fold's two legs
        // over the white fill.
        c.painter().setBrush(Qt::NoBrush);
        c.painter().setPen(QPen(c.color(QColor::fromRgbF(0, 0, 0, 0.12f)), 0.8));
        c.painter().drawPath(page);
    });

    const double w = frame.width();
    const double h = frame.height();
    // Shares of the sheet keep the badge in proportion at both sizes. The sides leave 0.19 each;
    // on a 46 x 58 sheet the badge is 28.52 x 11.6 and ends 6.96 above the bottom edge.
    const QRectF badge(frame.left() + 0.19 * w, frame.bottom() - 0.12 * h - 0.2 * h, 0.62 * w, 0.2 * h);
    canvas.fill(Shape::continuous(2), badge, hexColor(0xC9362D));
    TextStyle style = TextStyle::system(badgeFontSize(), QFont::Bold, Qt::white);
    style.alignment = Qt::AlignCenter;
    canvas.text(QStringLiteral("PDF"), style, badge);
}

void SamplePaper::paintLabel(Canvas& canvas, const QRectF& frame) const
{
    canvas.fill(Shape::capsule(), frame, QColor::fromRgbF(1, 1, 1, 0.75f));
    TextStyle style = labelStyle();
    style.alignment = Qt::AlignCenter;
    canvas.text(name, style, frame);
}
