/*
 * Lays out and draws a tilted card holding a text over a fixed hint. Measuring and painting take
 * their text from the same two helpers, so the card's height always matches the lines put on it.
 */
#include "cabinet/views/root/NotePreview.h"

#include "cabinet/views/Colors.h"
#include "cabinet/views/Palette.h"
#include "draw/Color.h"
#include "draw/FittedText.h"

namespace {

constexpr double noteHorizontalPadding = 14;
constexpr double noteVerticalPadding = 12;
constexpr double noteSpacing = 8;
constexpr double textWidth = NotePreview::width - 2 * noteHorizontalPadding;

QString shownText(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

FittedText note(const QString& text)
{
    return FittedText(shownText(text), TextStyle::handwriting(15, Palette::ink()), QSizeF(textWidth, 0));
}

FittedText hint()
{
    return FittedText(QStringLiteral("Click to edit"), TextStyle::system(10, QFont::Medium, hexColor(0x6F695F)),
                      QSizeF(textWidth, 0));
}

} // namespace

QSizeF NotePreview::size() const
{
    // Must add up the same steps that paint() takes down the card; a change to a gap there belongs
    // here too.
    return {width, noteVerticalPadding + note(text).usedSize().height() + noteSpacing + hint().usedSize().height() + noteVerticalPadding};
}

void NotePreview::paint(Canvas& canvas) const
{
    const QRectF card(QPointF(0, 0), size());
    // Turning about the centre carries the corners slightly outside size(), and the shadow reaches
    // further still.
    canvas.rotated(-1.5, card.center(), [&](Canvas& c) {
        c.dropShadow(Shape::rectangle(), card, {Colors::black(0.25), 6, {0, 3}});
        c.fillRect(card, hexColor(0xFBF6E9));
        const FittedText lines = note(text);
        c.text(lines, QPointF(noteHorizontalPadding, noteVerticalPadding));
        c.text(hint(), QPointF(noteHorizontalPadding, noteVerticalPadding + lines.usedSize().height() + noteSpacing));
    });
}
