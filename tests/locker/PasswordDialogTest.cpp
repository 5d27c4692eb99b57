/*
 * Drives the password dialog from both sides: a second thread puts prompts to the controller's
 * prompter, while the test thread runs the window and types, clicks or dismisses. A typical test
 * begins the flow, starts converse(), waits for asked(), acts on the view, waits for finished()
 * and then compares the collected answers. Those answers, guarded by a mutex, and the done flag
 * carry the outcome from one thread to the other. The last test covers an authentication function
 * that outlives its controller.
 */
#include "AwaitTask.h"
#include "WindowProbe.h"
#include "locker/Hdiutil.h"
#include "locker/PasswordController.h"
#include "locker/PasswordFlow.h"
#include "locker/PasswordView.h"
#include "locker/Unlock.h"

#include <QApplication>
#include <QMutex>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Prompt = PamAuthenticator::Prompt;
using PromptKind = Prompt::Kind;
using Answers = QList<std::optional<QString>>;

// The dialog with its prompts coming from a thread of their own, as a check's PAM conversation
// sends them.
class PasswordDialogTest : public ::testing::Test {
protected:
    // Cancels before joining: the check thread may still be waiting in answer(), and a join would
    // then never return. The thread has to end here, since it uses the fixture's members and
    // destroying a joinable std::thread ends the program. The controller is null when a test has
    // destroyed it.
    void TearDown() override
    {
        if (controller)
            controller->flow().cancel();
        if (check.joinable())
            check.join();
    }

    void converse(QList<Prompt> prompts)
    {
        if (check.joinable())
            check.join();
        // Cleared before the new thread starts, or finished() could report the previous
        // conversation's end.
        done = false;
        // Held by the thread as a shared pointer, so it stays valid if the controller goes first.
        std::shared_ptr<Unlock::Prompter> prompter = controller->prompter();
        check = std::thread([this, prompter, prompts] {
            for (const Prompt& prompt : prompts) {
                std::optional<QString> answer = prompter->answer(prompt);
                // Locked only for the append; holding it across answer() would block answered()
                // for as long as the question stands.
                QMutexLocker lock(&mutex);
                answers.append(answer);
            }
            // Set last, so once finished() returns true, all the answers are in the list.
            done = true;
        });
    }

    // qWaitFor keeps the event loop running, which the dialog needs in order to show prompts and
    // take input; a plain join here would stall it. Gives up with false after five seconds.
    bool finished() { return QTest::qWaitFor([this] { return done.load(); }, 5000); }
    bool asked() { return QTest::qWaitFor([this] { return controller->flow().question().has_value(); }, 5000); }

    Answers answered()
    {
        QMutexLocker lock(&mutex);
        return answers;
    }

    PasswordView& view() { return controller->view(); }

    std::unique_ptr<PasswordController> controller = std::make_unique<PasswordController>();
    std::thread check;
    std::atomic<bool> done = false;
    QMutex mutex;
    // nullopt is a refused prompt; an empty string is an info or error message that was passed on
    // without a refusal.
    Answers answers;
};

// Looks through the top-level windows instead of calling view(), which returns a reference and so
// can't report that there is no window yet.
QList<PasswordView*> dialogs()
{
    QList<PasswordView*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<PasswordView*>(window))
            found.append(dialog);
    }
    return found;
}

// Start-up makes the controller; its window waits for the first check that says something, and
// then shows what was asked before it existed.
TEST_F(PasswordDialogTest, TheWindowIsMadeOnlyWhenACheckFirstSaysSomething)
{
    EXPECT_TRUE(dialogs().isEmpty());
    controller->flow().begin(QStringLiteral("open the Locker"));
    converse({{PromptKind::secret, QStringLiteral("Password: ")}});
    ASSERT_TRUE(asked());
    ASSERT_EQ(dialogs().size(), 1);
    PasswordView* dialog = dialogs().front();
    EXPECT_EQ(dialog, &view());
    EXPECT_TRUE(dialog->isVisible());
    const QStringList texts = WindowProbe::texts(*dialog);
    EXPECT_TRUE(texts.contains(QStringLiteral("Tavelin wants to open the Locker.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Password:")));
    controller->flow().cancel();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answered(), Answers{std::nullopt});
}

TEST_F(PasswordDialogTest, ShowsTheReasonAndWhatTheModulesSayAndOKAnswers)
{
    controller->flow().begin(QStringLiteral("open the Locker"));
    EXPECT_FALSE(view().isVisible()) << "nothing shows before the modules say something";
    converse({{PromptKind::info, QStringLiteral("Place your finger on the reader")},
              {PromptKind::error, QStringLiteral("No match")},
              {PromptKind::secret, QStringLiteral("Password: ")}});
    ASSERT_TRUE(asked());
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(view().windowTitle(), QStringLiteral("Tavelin"));
    const QStringList texts = WindowProbe::texts(view());
    EXPECT_TRUE(texts.contains(QStringLiteral("Tavelin wants to open the Locker.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Place your finger on the reader")));
    EXPECT_TRUE(texts.contains(QStringLiteral("No match")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Password:")));

    QLineEdit* field = WindowProbe::field(view());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field->inputMethodHints().testFlags(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                                    | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText));
    QTest::keyClicks(field, QStringLiteral("hunter2"));
    QTest::mouseClick(WindowProbe::button(view(), QStringLiteral("OK")), Qt::LeftButton);
    ASSERT_TRUE(finished());
    // Answers come in the order of the prompts: the two messages get empty strings, and the secret
    // gets the typed text.
    EXPECT_EQ(answered(), (Answers{QString(), QString(), QStringLiteral("hunter2")}));
    EXPECT_TRUE(field->text().isEmpty()) << "the password is forgotten once handed over";
    EXPECT_FALSE(WindowProbe::button(view(), QStringLiteral("OK"))->isEnabled()) << "nothing is asked now";

    // end() returns whether the check was cancelled, so it is false here after an answer.
    EXPECT_FALSE(controller->flow().end());
    EXPECT_FALSE(view().isVisible());
}

TEST_F(PasswordDialogTest, ReturnAnswersAVisibleQuestion)
{
    controller->flow().begin(QStringLiteral("open the Locker"));
    converse({{PromptKind::visible, QStringLiteral("Code:")}});
    ASSERT_TRUE(asked());
    QLineEdit* field = WindowProbe::field(view());
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(field->inputMethodHints().testFlag(Qt::ImhHiddenText));
    QTest::keyClicks(field, QStringLiteral("123456"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(finished());
    EXPECT_EQ(answered(), Answers{QStringLiteral("123456")});
    controller->flow().end();
}

TEST_F(PasswordDialogTest, CancelEscapeAndTheCloseButtonEachDismissTheWholeCheck)
{
    const QList<std::function<void(PasswordView&)>> dismissals{
        [](PasswordView& view) { QTest::mouseClick(WindowProbe::button(view, QStringLiteral("Cancel")), Qt::LeftButton); },
        [](PasswordView& view) { QTest::keyClick(WindowProbe::field(view), Qt::Key_Escape); },
        [](PasswordView& view) { view.close(); },
    };
    for (qsizetype i = 0; i < dismissals.size(); ++i) {
        SCOPED_TRACE(i);
        // No lock is needed: the previous round's thread has made its last append, as finished()
        // showed.
        answers.clear();
        controller->flow().begin(QStringLiteral("open the Locker"));
        // The second prompt is sent after the dismissal. An info message would otherwise get an
        // empty string, so nullopt shows that the refusal lasts for the rest of the check.
        converse({{PromptKind::secret, QStringLiteral("Password: ")}, {PromptKind::info, QStringLiteral("Still there?")}});
        ASSERT_TRUE(asked());
        QTest::keyClicks(WindowProbe::field(view()), QStringLiteral("half"));
        dismissals[i](view());
        ASSERT_TRUE(finished());
        EXPECT_EQ(answered(), (Answers{std::nullopt, std::nullopt})) << "after a dismissal every prompt is refused";
        EXPECT_FALSE(view().isVisible());
        EXPECT_TRUE(controller->flow().typed().isEmpty());
        EXPECT_TRUE(controller->flow().end()) << "the check counts as cancelled whatever the modules said";
    }
}

TEST_F(PasswordDialogTest, ACheckWaitingOnAGoneDialogHearsACancellation)
{
    controller->flow().begin(QStringLiteral("open the Locker"));
    converse({{PromptKind::secret, QStringLiteral("Password: ")}});
    ASSERT_TRUE(asked());
    // Taken while the controller exists, because converse() can't fetch one after the reset.
    std::shared_ptr<Unlock::Prompter> prompter = controller->prompter();
    controller.reset();
    ASSERT_TRUE(finished());
    EXPECT_EQ(answered(), Answers{std::nullopt});

    // A later prompt of that check is refused too.
    check.join();
    done = false;
    check = std::thread([this, prompter] {
        std::optional<QString> answer = prompter->answer({PromptKind::secret, QStringLiteral("Password: ")});
        QMutexLocker lock(&mutex);
        answers.append(answer);
        done = true;
    });
    ASSERT_TRUE(finished());
    // The list still holds the first refusal, so the later prompt adds a second.
    EXPECT_EQ(answered(), (Answers{std::nullopt, std::nullopt}));
}

// Checks go through the dialog while the controller lives (see the PAM tests); once it is gone,
// its authentication reaches no dialog and the user cannot be checked.
TEST(PasswordController, StepsDownWhenGone)
{
    auto controller = std::make_unique<PasswordController>();
    const LockerContext::Authenticate authenticate = controller->authentication();
    controller.reset();
    try {
        awaitTask(authenticate(QStringLiteral("open the Locker")));
        FAIL() << "checked without a dialog";
    } catch (const UserError& failure) {
        EXPECT_EQ(failure.message, QStringLiteral("This computer can't check it's you right now."));
    }
}

} // namespace
