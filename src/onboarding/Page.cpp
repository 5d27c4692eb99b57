#include "onboarding/Page.h"

#include "draw/Fonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* wrapping(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

void colour(QLabel* label, QColor color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

QFont Page::systemFont(double size, QFont::Weight weight)
{
    QFont font = Fonts::font(Fonts::systemFamily(), size, weight);
    // Widgets turn points into pixels at the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
    font.setPointSizeF(size * 72 / dpi);
    return font;
}

Page::Page(const QString& title, QColor ink, QColor secondary, QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
    , secondary_(secondary)
{
    // Texts wrap at the column's width; a wider item (a row of choices at its natural size) may
    // reach into the margin beside it.
    layout_->setContentsMargins(0, 0, trailingRoom, 0);
    layout_->setSpacing(spacing);
    // Items keep the height their width needs; the room left over goes below the last one.
    layout_->addStretch(1);

    QLabel* heading = wrapping(title, this);
    heading->setObjectName(QStringLiteral("title"));
    QFont font = systemFont(titleSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    heading->setFont(font);
    colour(heading, ink);
    heading->setContentsMargins(0, 0, 0, 2);
    add(heading);
}

QLabel* Page::addText(const QString& text)
{
    QLabel* label = wrapping(text, this);
    label->setFont(systemFont(bodySize));
    colour(label, secondary_);
    add(label);
    return label;
}

void Page::addItem(QWidget* item)
{
    item->setParent(this);
    add(item);
}

void Page::add(QWidget* item)
{
    layout_->insertWidget(layout_->count() - 1, item);
}
