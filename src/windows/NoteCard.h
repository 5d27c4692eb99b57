#pragma once

#include <QWidget>

class NoteTextEdit;

// The paper card of the note editor, 280 x 200, tilted a degree, with its soft shadow and the
// strip of tape across its top edge; the text field lies on the paper below the tape.
class NoteCard final : public QWidget {
    Q_OBJECT

public:
    explicit NoteCard(QWidget* parent = nullptr);

    NoteTextEdit* editor() const { return editor_; }

    static constexpr int paperWidth = 280;
    static constexpr int paperHeight = 200;
    // Room above the paper for the tape, and below it for the shadow.
    static constexpr int above = 10;
    static constexpr int below = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NoteTextEdit* editor_;
};
