/*
 * Measures and draws a one-line caption on a capsule. Measuring and painting share one style, so
 * the width worked out from the text fits the line later drawn inside the padding.
 */
#include "cabinet/views/root/FileNameLabel.h"

#include "cabinet/views/Colors.h"
#include "draw/Color.h"
#include "draw/FittedText.h"

#include <cmath>

namespace {

constexpr double labelHorizontalPadding = 8;
constexpr double labelVerticalPadding = 3.5;

} // namespace

TextStyle FileNameLabel::style()
{
    TextStyle style = TextStyle::system(11, QFont::Medium, Qt::white);
    style.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    style.lineLimit = 1;
    style.elision = Qt::ElideMiddle;
    return style;
}

double FileNameLabel::width(const QString& text, double maxWidth)
{
    // The 18 covers the 16 points of side padding that paint() takes off and 2 to spare: text 40.3
    // wide gives 41 + 18 = 59, leaving a 43-point line.
    return std::min(std::ceil(FittedText::width(text, style())) + 18, maxWidth);
}

double FileNameLabel::height()
{
    // Measured on the first call and then kept, as the style is fixed.
    static const double line = FittedText(QStringLiteral("Ag"), style(), QSizeF(0, 0)).usedSize().height();
    return line + 2 * labelVerticalPadding;
}

void FileNameLabel::paint(Canvas& canvas, QSizeF frame) const
{
    const QRectF capsule(QPointF(0, 0), frame);
    canvas.dropShadow(Shape::capsule(), capsule, {Colors::black(0.18), 3, {0, 1}});
    canvas.fill(Shape::capsule(), capsule, hexColor(0x1F1C19, 0.86));
    const QRectF line(labelHorizontalPadding, labelVerticalPadding, std::max(0.0, frame.width() - 2 * labelHorizontalPadding),
                      frame.height() - 2 * labelVerticalPadding);
    canvas.text(name, style(), line);
}
