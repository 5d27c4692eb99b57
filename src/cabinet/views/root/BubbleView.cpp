/*
 * Measures a bubble and then paints it or finds the button under a point. Both uses call layout(),
 * which depends only on the bubble, the night flag and the room, so the areas that answer a click
 * match the painted buttons. The buttons are measured first, the sentence is fitted into the
 * height that remains, and the card is sized around both.
 */
#include "cabinet/views/root/BubbleView.h"

#include "cabinet/views/Colors.h"
#include "draw/Color.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double horizontalPadding = 15;
constexpr double verticalPadding = 9;
constexpr double spacing = 8;
constexpr double buttonSpacing = 8;
constexpr QSizeF buttonPadding(11, 5);

TextStyle sentenceStyle(bool night)
{
    TextStyle style = TextStyle::system(12.5, QFont::Medium, night ? hexColor(0xEFEBE5) : hexColor(0x3B3732));
    style.alignment = Qt::AlignHCenter | Qt::AlignTop;
    return style;
}

TextStyle buttonStyle(bool primary, bool night)
{
    const QColor color = primary ? QColor(Qt::white) : night ? hexColor(0xEFEBE5) : hexColor(0x2A2723);
    return TextStyle::system(12, QFont::DemiBold, color);
}

// Measures a short sample in the given style, so the line limit is counted in the height a
// laid-out line really takes.
double lineHeight(const TextStyle& style)
{
    return FittedText(QStringLiteral("Ag"), style, QSizeF(0, 0)).usedSize().height();
}

} // namespace

QString BubbleView::withShortNames(const QString& text, const TextStyle& style, double nameWidth)
{
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'“', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'”', open + 1);
        // An opening mark without a closing one ends the search, and the rest of the text is added
        // unchanged.
        if (close < 0)
            break;
        result += text.mid(from, open + 1 - from);
        result += FittedText::elided(text.mid(open + 1, close - open - 1), style, nameWidth, Qt::ElideMiddle);
        // The closing mark itself has not been copied yet: it goes out with the next stretch or
        // with the remainder at the end.
        from = close;
    }
    return result + text.mid(from);
}

BubbleView::Layout BubbleView::layout() const
{
    // At least 1, since a room narrower than the padding would give a negative width: 25 - 30 is
    // -5.
    const double contentWidth = std::max(1.0, room.width() - 2 * horizontalPadding);

    // The buttons first: the sentence gets the height they leave.
    QList<Button> buttons;
    double rowWidth = 0;
    double rowHeight = 0;
    for (const Bubble::Action& action : bubble.actions) {
        FittedText title(action.title, buttonStyle(action.primary, night), QSizeF(0, 0));
        // The title's width is rounded up before the padding is added: 40.3 becomes 41, and the
        // button 63 wide.
        const QSizeF size(std::ceil(title.usedSize().width()) + 2 * buttonPadding.width(),
                          title.usedSize().height() + 2 * buttonPadding.height());
        if (!buttons.isEmpty())
            rowWidth += buttonSpacing;
        // For now the buttons lie in a row of their own that starts at (0, 0); they are moved into
        // the card once its size is known.
        buttons.append({action.id, action.primary, QRectF(QPointF(rowWidth, 0), size), std::move(title)});
        rowWidth += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
    const double below = buttons.isEmpty() ? 0 : spacing + rowHeight;

    TextStyle style = sentenceStyle(night);
    const double textHeight = std::max(0.0, room.height() - 2 * verticalPadding - below);
    // One line stays even if the buttons use up the height. The small addition keeps an exact fit
    // from losing a line to rounding, when 45 / 15 comes out a hair below 3.
    style.lineLimit = std::max(1, int(std::floor(textHeight / lineHeight(style) + 1e-6)));
    // A name may take half a line: the words around it stay readable.
    const QString sentence = withShortNames(bubble.text, style, contentWidth / 2);
    FittedText text(sentence, style, QSizeF(contentWidth, textHeight));

    // The card shrinks to the wider of sentence and button row, but not beyond the content width.
    const double innerWidth = std::min(contentWidth, std::max(text.usedSize().width(), rowWidth));
    const QSizeF size(innerWidth + 2 * horizontalPadding,
                      verticalPadding + text.usedSize().height() + below + verticalPadding);
    // The lines are centred in the full text box; the box is centred on the bubble.
    const QPointF textAt(size.width() / 2 - contentWidth / 2, verticalPadding);

    const double rowTop = verticalPadding + text.usedSize().height() + spacing;
    const double rowLeft = (size.width() - rowWidth) / 2;
    // A button lower than the highest one is centred on the row's height.
    for (Button& button : buttons)
        button.rect.translate(rowLeft, rowTop + (rowHeight - button.rect.height()) / 2);

    return {size, buttons.isEmpty() ? 18.0 : 14.0, std::move(text), textAt, std::move(buttons)};
}

void BubbleView::paint(Canvas& canvas) const
{
    const Layout laid = layout();
    const QRectF card(QPointF(0, 0), laid.size);
    const Shape shape = Shape::continuous(laid.radius);
    canvas.dropShadow(shape, card,
                      night ? Shadow{Colors::black(0.35), 8, {0, 3}} : Shadow{hexColor(0x3C2814, 0.14), 8, {0, 3}});
    canvas.fill(shape, card, night ? hexColor(0x2A2724, 0.94) : hexColor(0xFBF9F6, 0.94));
    canvas.text(laid.text, laid.textAt);
    for (const Button& button : laid.buttons) {
        const QColor fill = button.primary ? (night ? hexColor(0x4D7259) : hexColor(0x3D5E49))
                                           : (night ? Colors::white(0.12) : Colors::black(0.07));
        canvas.fill(Shape::capsule(), button.rect, fill);
        canvas.text(button.title, button.rect.topLeft() + QPointF(buttonPadding.width(), buttonPadding.height()));
    }
    // The hairline comes last, so that the card's fill does not cover it.
    canvas.strokeInside(shape, card, 0.5, night ? Colors::white(0.10) : Colors::black(0.08));
}

std::optional<QString> BubbleView::buttonAt(QPointF point) const
{
    // The point is measured from the bubble's top-left corner. Padding, sentence and the gaps
    // between buttons give no identifier.
    for (const Button& button : layout().buttons) {
        if (button.rect.contains(point))
            return button.id;
    }
    return std::nullopt;
}
