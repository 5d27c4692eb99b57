/*
 * Ties a text field and the stored note together in both directions. A change in the field goes to
 * Prefs, whose noteChanged signal comes back to shorten the note if needed and to refresh the
 * field when it differs. Resetting takes the same way back, so the button never touches the field
 * itself. While an input method is composing, both shortening and refreshing wait until the
 * composition ends.
 */
#include "windows/NoteEditorView.h"

#include "draw/Fonts.h"
#include "locker/LockerWindowStyle.h"
#include "settings/Prefs.h"
#include "windows/NoteCard.h"
#include "windows/NoteTextEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int headlineSize = 13;
constexpr int hintSize = 11;

QLabel* text(const QString& content, int pixelSize, bool bold)
{
    // Made without a parent; the layout it is added to gives it one.
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(content);
    label->setFont(Fonts::pixelFont(Fonts::systemFamily(), pixelSize, bold ? QFont::Bold : QFont::Normal));
    return label;
}

} // namespace

// prefs is held by reference and must outlive the view. done may be empty, in which case the
// button and Return do nothing of their own.
NoteEditorView::NoteEditorView(Prefs& prefs, std::function<void()> done, QWidget* parent)
    : QWidget(parent)
    , prefs_(prefs)
    , done_(std::move(done))
    , card_(new NoteCard)
{
    setWindowTitle(QStringLiteral("Note"));
    // Only for a top-level view: setting the Window flag on an embedded one would detach it from
    // its parent. The chosen hints give a title and a close button but ask for no minimise or
    // maximise button.
    if (isWindow())
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedWidth(fixedWidth);
    // The system face, whatever the desktop's font.
    setFont(Fonts::pixelFont(Fonts::systemFamily(), headlineSize));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);
    column->addWidget(text(QStringLiteral("The note inside the left door"), headlineSize, true));
    column->addWidget(card_, 0, Qt::AlignLeft);
    QLabel* hint = text(QStringLiteral("Up to five short lines."), hintSize, false);
    LockerWindowStyle::makeSecondary(hint);
    column->addWidget(hint);

    auto* reset = new QPushButton(QStringLiteral("Reset"));
    auto* finish = new QPushButton(QStringLiteral("Done"));
    finish->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(finish);
    column->addLayout(buttons);
    // The field is refreshed through noteChanged. If the note is already the default, no signal
    // comes and nothing needs to change.
    connect(reset, &QPushButton::clicked, this, [this] { prefs_.setNote(Prefs::defaultNote); });
    connect(finish, &QPushButton::clicked, this, [this] {
        if (done_)
            done_();
    });

    // The width is fixed; the height follows the content.
    setFixedSize(fixedWidth, sizeHint().height());

    // A longer note already stored stays as it is until its first change.
    showNote();
    NoteTextEdit* editor = card_->editor();
    connect(editor, &NoteTextEdit::textChanged, this, &NoteEditorView::edited);
    // Needed besides textChanged, because the final text may already have been stored during
    // composition, and shortening was skipped then.
    connect(editor, &NoteTextEdit::compositionEnded, this, &NoteEditorView::edited);
    connect(&prefs_, &Prefs::noteChanged, this, &NoteEditorView::noteChanged);
}

// The text field uses Return for its own line breaks, so this is reached only when the focus is
// elsewhere.
void NoteEditorView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && done_) {
        done_();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Every keystroke is stored; a text stored while it was composed is held short once it is committed.
void NoteEditorView::edited()
{
    // If the note really changes, noteChanged runs within this call and has already shortened it
    // by the next line. The separate keepShort matters when the text equals the stored note, as at
    // the end of a composition, and no signal is sent.
    prefs_.setNote(card_->editor()->toPlainText());
    keepShort();
}

void NoteEditorView::noteChanged()
{
    // Shortening comes first, so the field is given the final text. The inner setNote brings a
    // nested noteChanged that already refreshes the field, and the showNote here then finds
    // nothing to do.
    keepShort();
    showNote();
}

// Trimming replaces the text, which would throw away what an input method is composing.
void NoteEditorView::keepShort()
{
    // The visibility test leaves a long stored note untouched until the window is on screen, even
    // if it changes elsewhere.
    if (!isVisible() || card_->editor()->composing())
        return;
    const QString trimmed = Prefs::trimNote(prefs_.note());
    if (trimmed != prefs_.note())
        prefs_.setNote(trimmed);
}

void NoteEditorView::showNote()
{
    NoteTextEdit* editor = card_->editor();
    // Equal text is left alone, since replacing it would lose the undo history on every keystroke.
    if (editor->composing() || editor->toPlainText() == prefs_.note())
        return;
    const int position = editor->textCursor().position();
    // Without this, setPlainText would emit textChanged and start edited again from within the
    // refresh.
    const QSignalBlocker quiet(editor);
    editor->setPlainText(prefs_.note());
    QTextCursor cursor = editor->textCursor();
    // setPlainText puts the cursor at the start, so the old position is restored, limited to the
    // new length: with the cursor at 41 and a note cut to 40, it goes to 40.
    cursor.setPosition(std::min(position, int(prefs_.note().size())));
    editor->setTextCursor(cursor);
}
