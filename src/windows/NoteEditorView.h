#pragma once

#include <QWidget>

#include <functional>

class NoteCard;
class Prefs;

// The "Note" window: the short handwritten note inside the left door, edited live on its paper
// card. Every change is stored in Prefs at once, and the note is held to five lines of forty
// characters while it is typed (never while an input method is still composing). "Reset" brings
// back the default note, "Done" (also Return outside the text) runs done.
class NoteEditorView final : public QWidget {
    Q_OBJECT

public:
    NoteEditorView(Prefs& prefs, std::function<void()> done, QWidget* parent = nullptr);

    NoteCard& card() const { return *card_; }

    static constexpr int fixedWidth = 330;
    static constexpr int inset = 22;
    static constexpr int spacing = 14;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void edited();
    void noteChanged();
    void keepShort();
    void showNote();

    Prefs& prefs_;
    std::function<void()> done_;
    NoteCard* card_;
};
