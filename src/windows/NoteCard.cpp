/*
 * Paints a tilted sheet of paper with shadow and tape, and lays a transparent text field over it.
 * Only the painting is rotated; the field is a child widget and stays upright. Both take their
 * place from the same paper constants, so a change of these moves them together.
 */
#include "windows/NoteCard.h"

#include "cabinet/views/Palette.h"
#include "draw/Color.h"
#include "draw/Fonts.h"
#include "windows/NoteTextEdit.h"

#include <QPainter>

namespace {

// Degrees; negative values turn counterclockwise on screen.
constexpr double tilt = -1;
constexpr double tapeTilt = -4;
constexpr QSizeF tape{70, 22};
constexpr int textSide = 14;
constexpr int textTop = 20;
constexpr int fontSize = 18;

} // namespace

NoteCard::NoteCard(QWidget* parent)
    : QWidget(parent)
    , editor_(new NoteTextEdit(this))
{
    // 280 wide and 10 + 200 + 6 = 216 high.
    setFixedSize(paperWidth, above + paperHeight + below);
    // Works out to x 14, y 30, width 252 and height 180, so the field ends at 210, exactly the
    // paper's lower edge.
    editor_->setGeometry(textSide, above + textTop, paperWidth - 2 * textSide, paperHeight - textTop);
    editor_->setFont(Fonts::pixelFont(Fonts::handwritingFamily(), fontSize));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A line longer than the paper is wide goes on below, between words where it can.
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The paper shows through the field.
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Palette::ink());
    editor_->setPalette(palette);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAccessibleName(QStringLiteral("Note"));
}

void NoteCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF paper(0, above, paperWidth, paperHeight);
    // Moving to the centre and back makes the paper turn about its own middle, (140, 110), instead
    // of the widget's corner.
    painter.translate(paper.center());
    painter.rotate(tilt);
    painter.translate(-paper.center());

    // A soft shadow 2 points down: a few widening, fading layers.
    painter.setPen(Qt::NoPen);
    // Each layer has an alpha of 20 out of 255, about 8%. Where all three overlap they add up to
    // about 22%, and the outermost ring has just one.
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 20));
        painter.drawRoundedRect(paper.translated(0, 2).adjusted(-step, -step, step, step), step, step);
    }
    painter.setBrush(hexColor(0xFBF6E9));
    painter.drawRect(paper);

    // The centre lies at y = 10 - 10 + 11 = 11, so before turning the tape covers 0 to 22 and
    // straddles the paper's top edge at 10.
    const QPointF tapeCentre(paper.center().x(), paper.top() - 10 + tape.height() / 2);
    painter.translate(tapeCentre);
    // Added to the paper's rotation, which is still in force: the tape ends up at -5 degrees.
    painter.rotate(tapeTilt);
    painter.setBrush(hexColor(0xE8DEC4, 0.85));
    painter.drawRect(QRectF(QPointF(-tape.width() / 2, -tape.height() / 2), tape));
}
