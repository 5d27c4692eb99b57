/*
 * Drives the feedback window with simulated keys and clicks, then checks what a user would see,
 * what the flow holds and what reached a local HTTP server. A test calls show(), which builds a
 * new flow and a view on it around the fixture's server, manual clock and mail-less workspace.
 * From there child() finds the widgets to work, rows() turns the visible ones into a list of texts
 * to compare, and stageIs() runs the event loop until the flow arrives at a stage. A server that
 * stays silent is timed out by moving the clock, not by waiting.
 */
#include "platform/desktop/Workspace.h"
#include "platform/model/ManualModelClock.h"
#include "release/FeedbackError.h"
#include "release/FeedbackFlow.h"
#include "windows/FeedbackView.h"

#include "../release/LocalHttpServer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString details = QStringLiteral("Tavelin 1.0 (1) · Debian GNU/Linux 12 · x86_64");
const QString contact = QStringLiteral("hello@tavelin.example");

// A desktop without a mail app.
class NoMailWorkspace final : public Workspace {
public:
    // Counts both ways of opening an address, so a test sees one attempt whichever of the two the
    // view takes.
    int tries = 0;
    void open(const QUrl&) override { ++tries; }
    // The false answer is what sends the view to its fallback: with no mail app the contact
    // address ends up on the clipboard.
    bool openChecked(const QUrl&) override
    {
        ++tries;
        return false;
    }
    void reveal(const QString&) override {}
};

// What the window shows, top to bottom and then left to right, as a user reads it: texts,
// placeholders of empty fields, switches and buttons.
QStringList rows(const QWidget& view)
{
    // Text is kept with its place because findChildren() returns widgets in the order of the
    // object tree, which need not be the order on screen.
    struct Row {
        QPoint at;
        QString text;
    };
    QList<Row> found;
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        // Asks whether the widget would show along with the view, so a hidden parent inside the
        // form hides its children here too.
        if (!widget->isVisibleTo(&view))
            continue;
        // Stays empty for other kinds of widget, such as the spinner or a plain container, and
        // those then drop out of the list.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        else if (auto* editor = qobject_cast<QPlainTextEdit*>(widget))
            text = editor->toPlainText().isEmpty() ? editor->placeholderText() : editor->toPlainText();
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            text = field->text().isEmpty() ? field->placeholderText() : field->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        // A widget's own position is relative to its parent, so it is mapped to the view to make
        // nested widgets comparable.
        if (!text.isEmpty())
            found.append({widget->mapTo(&view, QPoint(0, 0)), text});
    }
    // Widgets count as one row only when their tops are exactly equal; then the left one comes
    // first. One that starts a pixel higher comes earlier, however far right it is.
    std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList texts;
    for (const Row& row : found)
        texts.append(row.text);
    return texts;
}

// Gives the first visible descendant of the type, or null when there is none. The text narrows the
// search for buttons alone; for other types it has no effect.
template <typename T>
T* child(const QWidget& view, const QString& text = {})
{
    for (T* candidate : view.findChildren<T*>()) {
        // Decided at compile time, because a type like QPlainTextEdit has no text() and the
        // comparison would not compile for it.
        if constexpr (std::is_base_of_v<QAbstractButton, T>) {
            if (!text.isEmpty() && candidate->text() != text)
                continue;
        }
        if (candidate->isVisibleTo(&view))
            return candidate;
    }
    return nullptr;
}

// The feedback window over a form that posts to a real local server.
class FeedbackViewTest : public ::testing::Test {
protected:
    // Can be called again within a test to start over with a fresh form. A failed wait ends this
    // method but not the test that called it.
    void show(Feedback::Site site = {QStringLiteral("127.0.0.1"), contact})
    {
        // The old view goes first, since it was built on the flow that is about to be replaced.
        view.reset();
        // The sender posts to the local server and measures time by the manual clock, so its limit
        // passes when a test advances that clock.
        FeedbackSender sender{server.url(), FeedbackSender::ephemeral({}).network, clock};
        flow = std::make_unique<FeedbackFlow>(QString(), QStringLiteral("menu"), site, sender, details);
        view = std::make_unique<FeedbackView>(*flow, [this] { ++closes; }, workspace);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QPlainTextEdit* editor() const { return child<QPlainTextEdit>(*view); }
    QPushButton* button(const QString& title) const { return child<QPushButton>(*view, title); }
    void type(const QString& text) { QTest::keyClicks(editor(), text); }
    // Keeps events running while it waits, which the network reply needs in order to arrive. False
    // means the stage was not reached within ten seconds.
    bool stageIs(FeedbackFlow::Stage::Kind kind)
    {
        return QTest::qWaitFor([&] { return flow->stage().kind == kind; }, 10000);
    }

    LocalHttpServer server;
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    NoMailWorkspace workspace;
    // Declared after the server, clock and workspace and before the view. Members are destroyed in
    // reverse, so the view goes before its flow, and both go before what they use.
    std::unique_ptr<FeedbackFlow> flow;
    std::unique_ptr<FeedbackView> view;
    int closes = 0;
};

TEST_F(FeedbackViewTest, TheFormShowsEveryRowInOrder)
{
    show();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Send Feedback"));
    // Nothing has been typed, so the message and address rows read as their placeholders. The
    // details line is there because the switch starts on.
    EXPECT_EQ(rows(*view),
              (QStringList{QStringLiteral("Send Feedback"),
                           QStringLiteral("What’s working, what isn’t, what you’d like it to do. We read every note."),
                           QStringLiteral("Tell us anything"), QStringLiteral("Your email, if you’d like a reply"),
                           QStringLiteral("Include Tavelin and system versions"), details,
                           QStringLiteral("Nothing about your files is sent. You can also write to hello@tavelin.example."),
                           QStringLiteral("Cancel"), QStringLiteral("Send")}));
    EXPECT_EQ(view->width(), 470);
    EXPECT_EQ(editor()->height(), 150);
}

TEST_F(FeedbackViewTest, WithoutASiteOrAnAddressTheFormOffersMailOnly)
{
    // With neither a site nor an address, the caption loses its second sentence and the main
    // button turns into the mail one.
    show({QString(), QString()});
    const QStringList shown = rows(*view);
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.mid(shown.size() - 3),
              (QStringList{QStringLiteral("Nothing about your files is sent."), QStringLiteral("Cancel"),
                           QStringLiteral("Email Instead")}));
    EXPECT_EQ(button(QStringLiteral("Send")), nullptr);
    type(QStringLiteral("Hi"));
    // The key goes to the window rather than the editor, so it is the window that must run its
    // main button: one mail attempt and no request.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(workspace.tries, 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FeedbackViewTest, SendWaitsForAMessageAndEscapeCloses)
{
    show();
    QPushButton* send = button(QStringLiteral("Send"));
    EXPECT_FALSE(send->isEnabled());
    // Blanks alone do not make a message: the button stays off and Return leaves the stage at
    // writing.
    type(QStringLiteral("   "));
    EXPECT_FALSE(send->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(flow->stage().kind, FeedbackFlow::Stage::writing);
    type(QStringLiteral("ok"));
    // The blanks typed earlier are still there: the flow holds the text as written, and trimming
    // matters just for whether it may be sent.
    EXPECT_EQ(flow->message(), QStringLiteral("   ok"));
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FeedbackViewTest, PastingTooMuchLeavesFiveThousandCharacters)
{
    show();
    // Inserted in one step, as a paste is, so the limit has to cut a single change of 6000
    // characters to 5000. Editor and flow must agree afterwards.
    editor()->insertPlainText(QString(6000, u'x'));
    EXPECT_EQ(editor()->toPlainText().size(), 5000);
    EXPECT_EQ(flow->message().size(), 5000);
}

TEST_F(FeedbackViewTest, TheSwitchChangesTheLineBelowIt)
{
    show();
    QCheckBox* box = child<QCheckBox>(*view);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // Switching off replaces the details line with another sentence instead of leaving a gap; the
    // second click brings the details back.
    box->click();
    EXPECT_FALSE(flow->includeDetails());
    EXPECT_TRUE(rows(*view).contains(QStringLiteral("Only what you write is sent.")));
    EXPECT_FALSE(rows(*view).contains(details));
    box->click();
    EXPECT_TRUE(rows(*view).contains(details));
}

TEST_F(FeedbackViewTest, WhileSendingTheFormIsFrozenButCancelCloses)
{
    // Without an answer the form stays in the sending stage for as long as the checks below need.
    server.neverAnswer();
    show();
    type(QStringLiteral("Hello"));
    button(QStringLiteral("Send"))->click();
    ASSERT_TRUE(stageIs(FeedbackFlow::Stage::sending));
    EXPECT_FALSE(editor()->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(*view)->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(*view)->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Send"))->isEnabled());
    QProgressBar* spinner = child<QProgressBar>(*view);
    ASSERT_NE(spinner, nullptr);
    QPushButton* cancel = button(QStringLiteral("Cancel"));
    // Both positions are mapped to the window, so the comparison holds even if the two have
    // different parents.
    EXPECT_LT(spinner->mapTo(view.get(), QPoint()).x(), cancel->mapTo(view.get(), QPoint()).x());
    EXPECT_TRUE(cancel->isEnabled());
    // The fixture's close callback just counts, so the window survives and the same form can be
    // checked again once sending fails.
    cancel->click();
    EXPECT_EQ(closes, 1);

    // The request must have arrived before the clock moves, so that the limit ends a post that is
    // really under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 10000));
    // Moves the clock by the whole limit at once, which fails the request with no real waiting.
    // The text must survive and Send must work again for another try.
    clock->advance(FeedbackSender::limitSeconds);
    ASSERT_TRUE(stageIs(FeedbackFlow::Stage::failed));
    EXPECT_TRUE(rows(*view).contains(FeedbackError::unreachableSentence));
    EXPECT_TRUE(editor()->isEnabled());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(button(QStringLiteral("Send"))->isEnabled());
}

TEST_F(FeedbackViewTest, ABusySiteShowsItsSentenceWithMailBesideIt)
{
    server.answer(429);
    show();
    type(QStringLiteral("Hello"));
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(stageIs(FeedbackFlow::Stage::failed));
    const QStringList shown = rows(*view);
    const qsizetype at = shown.indexOf(QStringLiteral("That’s a lot of feedback at once. Try again in a minute."));
    // An absent sentence gives -1; stopping here keeps the index shown[at] further down within the
    // list.
    ASSERT_GE(at, 0);
    // value() gives an empty string for an index outside the list, so a missing neighbour fails
    // the comparison instead of ending the run.
    EXPECT_EQ(shown.value(at + 1), QStringLiteral("Email Instead"));
    // The failure line sits between the details and the caption, wrapped to its full height.
    EXPECT_EQ(shown.value(at - 1), details);
    QLabel* line = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == shown[at])
            line = label;
    ASSERT_NE(line, nullptr);
    // The layout may need some events before a wrapped label gets its height, hence a wait and not
    // a single look.
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->height() >= line->heightForWidth(line->width()); }, 2000));

    button(QStringLiteral("Email Instead"))->click();
    // The one attempt finds no mail app, so the address is copied for the user to paste elsewhere.
    EXPECT_EQ(workspace.tries, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), contact);
}

TEST_F(FeedbackViewTest, TheThankYouNamesTheTrimmedAddressAndReturnCloses)
{
    struct Case {
        QString typed;
        QString thanks;
    };
    const Case cases[] = {
        {QStringLiteral("  me@example.org "), QStringLiteral("It’s on its way to us. We’ll reply to me@example.org.")},
        {QStringLiteral("   "), QStringLiteral("It’s on its way to us.")},
    };
    for (const Case& c : cases) {
        // One fixture serves both cases: show() renews the form, but the count of closes has to be
        // reset by hand.
        closes = 0;
        show();
        type(QStringLiteral("Thanks"));
        QTest::keyClicks(child<QLineEdit>(*view), c.typed);
        button(QStringLiteral("Send"))->click();
        ASSERT_TRUE(stageIs(FeedbackFlow::Stage::sent));
        // Comparing the whole list also proves that nothing of the form is left beside the thanks.
        EXPECT_EQ(rows(*view), (QStringList{QStringLiteral("Thank you"), c.thanks, QStringLiteral("Done")}));
        QTest::keyClick(view.get(), Qt::Key_Return);
        EXPECT_EQ(closes, 1);
    }
}

// A stage set on the flow, as the window pictures do, shows its face without posting anything, and
// no stage makes Qt complain (an empty failure line once asked for a height of -1).
TEST_F(FeedbackViewTest, EachStageSetOnTheFlowShowsItsFaceQuietly)
{
    // Static because a message handler is a plain function pointer, so the lambda may capture
    // nothing. Being static it outlives the test, and a repeated run has to clear it.
    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        // The offscreen platform's own remarks on any window are not the form's.
        if (!text.startsWith(QStringLiteral("This plugin does not support")))
            complaints.append(text);
    });
    show();
    const QString unreachable = FeedbackError::unreachable().sentence();
    struct Case {
        FeedbackFlow::Stage stage;
        QString shown; // a row this stage shows
        QString hidden; // a row it does not
    };
    // The order matters: writing follows failed to show that the failure line goes away again, and
    // sent follows writing to show that Send does.
    const Case cases[] = {
        {{FeedbackFlow::Stage::failed, unreachable}, unreachable, QStringLiteral("Thank you")},
        {{FeedbackFlow::Stage::writing, QString()}, QStringLiteral("Send"), unreachable},
        {{FeedbackFlow::Stage::sent, QString()}, QStringLiteral("Thank you"), QStringLiteral("Send")},
    };
    for (const Case& c : cases) {
        flow->setStage(c.stage);
        // Layout work that the new stage posted runs here, while the handler still listens for
        // complaints about it.
        QCoreApplication::processEvents();
        const QStringList shown = rows(*view);
        EXPECT_TRUE(shown.contains(c.shown)) << c.shown.toStdString();
        EXPECT_FALSE(shown.contains(c.hidden)) << c.hidden.toStdString();
    }
    // The handler is global to the process, so the former one returns before the results are
    // reported.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'\n').toStdString();
    EXPECT_EQ(server.requests().size(), 0);
}

} // namespace
