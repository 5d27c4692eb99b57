/*
 * Drives the note window with keys, inserted text and input method events, and checks that the
 * editor and Prefs hold the same note. The fixture shows one view over one Prefs: setNote() puts
 * text into the editor, and edits come back through note(). Most of the tests concern the limit of
 * five lines of forty characters, which is applied as the note is edited, but neither to a stored
 * note before its first change nor while an input method is composing. The others cover the rows,
 * fonts, wrapping and the two buttons.
 */
#include "draw/Fonts.h"
#include "settings/Prefs.h"
#include "windows/NoteCard.h"
#include "windows/NoteEditorView.h"
#include "windows/NoteTextEdit.h"

#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A line exactly at the limit, so one more character is already too many.
const QString full = QString(40, QLatin1Char('a'));

class NoteEditorViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window that never appears fails the set-up, and the test body is then not run.
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    NoteTextEdit& editor() { return *view.card().editor(); }

    // Puts the cursor at a place in the note's text.
    void cursorAt(int position)
    {
        // textCursor() hands out a copy; moving it has no effect on the editor until it is set
        // back.
        QTextCursor cursor = editor().textCursor();
        cursor.setPosition(position);
        editor().setTextCursor(cursor);
    }

    // Prefs and the counter come before the view that uses them, so they are built first and
    // destroyed last.
    Prefs prefs;
    int doneCalls = 0;
    NoteEditorView view{prefs, [this] { ++doneCalls; }};
};

TEST_F(NoteEditorViewTest, ShowsItsRowsInOrder)
{
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Note"));
    EXPECT_EQ(view.width(), 330);
    QStringList rows;
    QLayout* column = view.layout();
    for (int index = 0; index < column->count(); ++index) {
        // An item of the column is either a widget, read as a label or as the card, or a nested
        // layout, read as the row of buttons.
        QLayoutItem* item = column->itemAt(index);
        if (auto* label = qobject_cast<QLabel*>(item->widget()))
            rows.append(label->text());
        else if (qobject_cast<NoteCard*>(item->widget()))
            rows.append(QStringLiteral("card: ") + editor().toPlainText());
        else if (QLayout* buttons = item->layout()) {
            QStringList titles;
            for (int slot = 0; slot < buttons->count(); ++slot) {
                auto* button = qobject_cast<QPushButton*>(buttons->itemAt(slot)->widget());
                // The stretch between the buttons has no widget, so the cast gives null and it
                // reads as a dot: "Reset · Done".
                titles.append(button ? button->text() : QStringLiteral("·"));
            }
            rows.append(titles.join(QLatin1Char(' ')));
        }
    }
    EXPECT_EQ(rows, (QStringList{"The note inside the left door", "card: " + Prefs::defaultNote, "Up to five short lines.",
                                 "Reset · Done"}));
    // The title, the hint and the buttons in the system face, whatever the desktop's font is.
    for (const QWidget* widget : view.findChildren<QWidget*>()) {
        if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QPushButton*>(widget)) {
            EXPECT_EQ(QFontInfo(widget->font()).family(), Fonts::systemFamily()) << widget->metaObject()->className();
        }
    }
    // The note itself is the exception to the system face: handwriting at 18 pixels in the ink
    // colour.
    EXPECT_EQ(editor().font().family(), Fonts::handwritingFamily());
    EXPECT_EQ(editor().font().pixelSize(), 18);
    EXPECT_EQ(editor().palette().color(QPalette::Text), QColor(0x34, 0x40, 0x7A));
}

TEST_F(NoteEditorViewTest, HoldsTheNoteToFiveLinesOfFortyWhileTyping)
{
    // For example, Return at position 3 of 1/23/3/4/5 falls between the 2 and the 3. That makes
    // six lines, 1/2/3/3/4/5, and the last is dropped. An x at position 10 of a full line pushes
    // the line's last letter out instead.
    const struct {
        const char* name;
        QString note;
        int cursor;
        QString typed; // "\n" is Return, "\b" Backspace
        QString expected;
    } cases[] = {
        {"a 41st character at a line's end", full + "\nb", 40, "x", full + "\nb"},
        {"a character inside a full line", full, 10, "x", QString(10, 'a') + "x" + QString(29, 'a')},
        {"Return after the fifth line", "1\n2\n3\n4\n5", 9, "\n", "1\n2\n3\n4\n5"},
        {"Return splitting one of five lines", "1\n23\n3\n4\n5", 3, "\n", "1\n2\n3\n3\n4"},
        {"a final line feed under five lines", "a\nb", 3, "\n", "a\nb\n"},
        {"the last character removed", "x", 1, "\b", ""},
        {"a letter with its accent is one character", QString(39, 'a') + "\n", 39, "e\u0301x",
         QString(39, 'a') + "e\u0301\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the text of the previous case, so the cursor can be placed only after this.
        prefs.setNote(c.note);
        cursorAt(c.cursor);
        // Goes by UTF-16 unit, so an accent arrives as a key of its own after its letter. With 39
        // letters before it, "e" makes forty, the accent joins it without adding to the count, and
        // the x is refused.
        for (const QChar key : c.typed) {
            // Return and Backspace go as real keys. Other characters are sent as text with an
            // unknown key code, since a combining accent has no key of its own.
            if (key == QLatin1Char('\n'))
                QTest::keyClick(&editor(), Qt::Key_Return);
            else if (key == QLatin1Char('\b'))
                QTest::keyClick(&editor(), Qt::Key_Backspace);
            else
                QTest::sendKeyEvent(QTest::Click, &editor(), Qt::Key_unknown, QString(key), Qt::NoModifier);
        }
        EXPECT_EQ(prefs.note(), c.expected);
        EXPECT_EQ(editor().toPlainText(), c.expected);
    }
}

TEST_F(NoteEditorViewTest, PastedTextIsCutToFiveLinesOfForty)
{
    prefs.setNote(QString());
    // Ten lines of sixty, each filled with its own digit, so the result shows which lines were
    // kept: 0 to 4, at forty characters each.
    QStringList lines;
    for (int line = 0; line < 10; ++line)
        lines.append(QString(60, QChar(u'0' + line)));
    editor().insertPlainText(lines.join(QLatin1Char('\n')));
    QStringList kept;
    for (int line = 0; line < 5; ++line)
        kept.append(QString(40, QChar(u'0' + line)));
    EXPECT_EQ(prefs.note(), kept.join(QLatin1Char('\n')));

    // Emoji built of several code points are one character each.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    prefs.setNote(QString());
    // Ends up holding 41 families, one over the limit. Each is five code points, or eight UTF-16
    // units, so the forty that stay take 320 units; a limit counted in units would stop after five
    // families.
    QString forty;
    for (int count = 0; count < 41; ++count)
        forty += family;
    editor().insertPlainText(forty);
    EXPECT_EQ(prefs.note(), forty.left(forty.size() - family.size()));
}

TEST_F(NoteEditorViewTest, ALongStoredNoteShowsInFullUntilItsFirstChange)
{
    // The long note is stored while the window is hidden, as if it had been there before the
    // editor opened. Showing it must not cut or rewrite it.
    view.hide();
    const QString seven = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
    prefs.setNote(seven);
    view.show();
    EXPECT_EQ(editor().toPlainText(), seven);
    EXPECT_EQ(prefs.note(), seven);
    cursorAt(1);
    QTest::keyClicks(&editor(), QStringLiteral("x"));
    EXPECT_EQ(prefs.note(), QStringLiteral("1x\n2\n3\n4\n5"));
}

// Lines longer than the paper is wide wrap onto the next line of the card: the forty characters
// a line may hold, and a longer line stored before the editor opened.
TEST_F(NoteEditorViewTest, LongLinesWrapWithinThePaper)
{
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"forty wide letters", QString(40, QLatin1Char('W'))},
        {"forty letters in words", QStringLiteral("wallet, watch and the wool mittens: WWWWW")},
        {"sixty stored letters", QString(60, QLatin1Char('m'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.hide();
        // The second line makes the long one a paragraph of its own, which is then the first block
        // of the document.
        prefs.setNote(c.line + QStringLiteral("\nkeys"));
        view.show();
        ASSERT_EQ(editor().toPlainText(), c.line + QStringLiteral("\nkeys"));
        // The text area is narrower than the paper, so wrapping has to be measured against this
        // width.
        const int room = editor().viewport()->width();
        ASSERT_LT(room, NoteCard::paperWidth);
        const QTextLayout* laid = editor().document()->firstBlock().layout();
        EXPECT_GE(laid->lineCount(), 2) << "the line wraps";
        // Forty W's contain no space to break at, so the line has to be split inside the word to
        // pass.
        for (int index = 0; index < laid->lineCount(); ++index)
            EXPECT_LE(laid->lineAt(index).naturalTextWidth(), room) << "line " << index;
        EXPECT_EQ(editor().horizontalScrollBar()->maximum(), 0) << "nothing lies beyond the paper's edge";
    }
}

TEST_F(NoteEditorViewTest, NeverTrimsWhileAnInputMethodComposes)
{
    // The line is already full, so whatever is committed at its end goes over the limit.
    prefs.setNote(full);
    cursorAt(40);
    // The input method commits one character and keeps composing the next.
    QInputMethodEvent composing(QStringLiteral("k"), {});
    composing.setCommitString(QStringLiteral("x"));
    QCoreApplication::sendEvent(&editor(), &composing);
    EXPECT_TRUE(editor().composing());
    // The k still being composed is not part of the text yet. The x is, as a 41st character, and
    // it must stay for now, because a trim would change the text under the composition.
    EXPECT_EQ(editor().toPlainText(), full + "x");
    EXPECT_EQ(prefs.note(), full + "x");

    // With no text left to compose, this event ends the composition. Its k makes 42 characters,
    // and now both extra ones are cut.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("k"));
    QCoreApplication::sendEvent(&editor(), &committed);
    EXPECT_FALSE(editor().composing());
    EXPECT_EQ(prefs.note(), full);
    EXPECT_EQ(editor().toPlainText(), full);
}

TEST_F(NoteEditorViewTest, ResetAndDone)
{
    prefs.setNote(QStringLiteral("milk"));
    const auto button = [this](const QString& title) {
        for (QPushButton* candidate : view.findChildren<QPushButton*>()) {
            if (candidate->text() == title)
                return candidate;
        }
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // requires.
        return static_cast<QPushButton*>(nullptr);
    };
    QTest::mouseClick(button(QStringLiteral("Reset")), Qt::LeftButton);
    EXPECT_EQ(prefs.note(), QStringLiteral("passport: locker\nresume: Work\nwifi: Home\ntax returns: Tax"));
    EXPECT_EQ(editor().toPlainText(), prefs.note());
    // Done is run once by the mouse and once by Return, which makes the two calls counted below.
    QTest::mouseClick(button(QStringLiteral("Done")), Qt::LeftButton);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(doneCalls, 2);
}

} // namespace
