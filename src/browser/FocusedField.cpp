/*
 * Reports typing and the outcome of one edit through callbacks, with end() as the only way to a
 * commit or a cancel; a field that has ended stays so, and the next edit needs a new one.
 */
#include "browser/FocusedField.h"

#include <QFocusEvent>
#include <QKeyEvent>

FocusedField::FocusedField(const QString& text, const QString& placeholder, Actions actions, QWidget* parent)
    : QLineEdit(text, parent)
    , actions_(std::move(actions))
{
    setPlaceholderText(placeholder);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    // textEdited comes from the user's typing only, not from setText().
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (!ended_ && actions_.write)
            actions_.write(typed);
    });
}

void FocusedField::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void FocusedField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        end(actions_.commit);
        event->accept();
        return;
    case Qt::Key_Escape:
        end(actions_.cancel);
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void FocusedField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A menu or another window taking the keyboard for a moment is not the user leaving the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        end(actions_.commit);
}

void FocusedField::end(const std::function<void()>& action)
{
    if (ended_)
        return;
    // Set before the action runs, because the action may close the field. Losing the keyboard then
    // leads back here through focusOutEvent(), and a cancel would be followed by a commit.
    ended_ = true;
    if (action)
        action();
}
