/*
 * Builds the labels, layouts and button rows that the locker's windows are put together from, and
 * turns key presses into button clicks. A window calls makeWindow first, adds a content widget to
 * the layout it returns, and gives that widget its own layout with page. The page is then filled
 * from top to bottom, usually ending with addButtonRow. Nothing is remembered between calls: each
 * function works only on the widgets passed to it.
 */
#include "locker/LockerWindowStyle.h"

#include "draw/Fonts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace LockerWindowStyle {
namespace {

constexpr int headingSize = 17;
constexpr int bodySize = 13;
constexpr int calloutSize = 12;
constexpr QColor red{0xC4, 0x2B, 0x1C};

QLabel* label(const QString& text, int pixelSize, bool bold, QWidget* parent)
{
    auto* result = new QLabel(parent);
    // The format is set before the text, so markup in the text is never interpreted, not even
    // briefly.
    result->setTextFormat(Qt::PlainText);
    result->setText(text);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::NoTextInteraction);
    result->setFont(Fonts::pixelFont(Fonts::systemFamily(), pixelSize, bold ? QFont::Bold : QFont::Normal));
    return result;
}

} // namespace

QVBoxLayout* makeWindow(QWidget* window, const QString& title)
{
    window->setWindowTitle(title);
    // An embedded widget keeps its flags: setting Qt::Window on it would turn it into a window of
    // its own.
    if (window->isWindow())
        window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The system face, whatever the desktop's font: the window's buttons and fields take it too.
    window->setFont(Fonts::pixelFont(Fonts::systemFamily(), bodySize));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(inset, inset, inset, inset);
    // The window follows its layout's size hint, so it grows and shrinks as rows appear or hide,
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

QVBoxLayout* page(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // 470 - 2 * 28 = 414 points. The fixed width gives word-wrapped labels a definite place to
    // break.
    widget->setFixedWidth(column);
    return layout;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    return label(text, headingSize, true, parent);
}

QLabel* body(const QString& text, QWidget* parent)
{
    return label(text, bodySize, false, parent);
}

QLabel* callout(const QString& text, QWidget* parent)
{
    return label(text, calloutSize, false, parent);
}

void makeSecondary(QLabel* label)
{
    QPalette palette = label->palette();
    QColor color = palette.color(QPalette::WindowText);
    // The alpha is set, not multiplied, so a second call does not fade the text further.
    color.setAlphaF(0.6f);
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void makeRed(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, red);
    label->setPalette(palette);
}

QFont monospaced(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void makeSensitive(QLineEdit* field)
{
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
}

void addButtonRow(QVBoxLayout* column, std::initializer_list<QWidget*> items)
{
    column->addSpacing(6);
    // Made without a parent; addLayout below hands it to the column.
    auto* row = new QHBoxLayout;
    // The stretch takes all the spare width and so pushes the items to the trailing edge.
    row->addStretch(1);
    for (QWidget* item : items)
        row->addWidget(item);
    column->addLayout(row);
}

void makeDefault(QPushButton* button)
{
    button->setDefault(true);
}

bool pressButton(const QKeyEvent* event, QPushButton* cancel, QPushButton* primary)
{
    // Enter on the number pad carries KeypadModifier, so that one is let through; Shift+Return or
    // Ctrl+Escape is refused.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    QPushButton* button = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = primary;
    else if (event->key() == Qt::Key_Escape)
        button = cancel;
    // A false result leaves the key to the caller, which can pass it to its base class.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace LockerWindowStyle
