#pragma once

#include <QPlainTextEdit>

// The note's text field: a plain text editor that can tell whether an input method is still
// composing, and says when a composition has ended, since the committed text may be complete only then.
class NoteTextEdit final : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit NoteTextEdit(QWidget* parent = nullptr);

    // Whether an input method shows uncommitted text at the cursor.
    bool composing() const;

Q_SIGNALS:
    void compositionEnded();

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
};
