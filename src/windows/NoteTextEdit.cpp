/*
 * Lets the base class apply each input method event first, then emits compositionEnded whenever no
 * preedit text remains, even if none was showing before.
 */
#include "windows/NoteTextEdit.h"

#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextLayout>

NoteTextEdit::NoteTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

bool NoteTextEdit::composing() const
{
    const QTextBlock block = textCursor().block();
    return block.isValid() && block.layout() && !block.layout()->preeditAreaText().isEmpty();
}

void NoteTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QPlainTextEdit::inputMethodEvent(event);
    if (!composing())
        Q_EMIT compositionEnded();
}
