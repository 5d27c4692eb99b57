#include "onboarding/Page.h"

#include "draw/Fonts.h"

#include <QLabel>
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

Page::Page(const QString& title, QColor ink, QColor secondary, QWidget* parent)
    : QWidget(parent)
    , layout_(new QVBoxLayout(this))
    , secondary_(secondary)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    layout_->setAlignment(Qt::AlignLeading | Qt::AlignTop);

    QLabel* heading = wrapping(title, this);
    heading->setObjectName(QStringLiteral("title"));
    QFont font = Fonts::font(Fonts::systemFamily(), titleSize, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    heading->setFont(font);
    colour(heading, ink);
    heading->setContentsMargins(0, 0, 0, 2);
    layout_->addWidget(heading);
}

QLabel* Page::addText(const QString& text)
{
    QLabel* label = wrapping(text, this);
    label->setFont(Fonts::font(Fonts::systemFamily(), bodySize));
    colour(label, secondary_);
    layout_->addWidget(label);
    return label;
}

void Page::addItem(QWidget* item)
{
    item->setParent(this);
    layout_->addWidget(item);
}
