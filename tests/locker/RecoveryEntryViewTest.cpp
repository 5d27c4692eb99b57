#include "AwaitTask.h"
#include "LockerSandbox.h"
#include "SoftwareEnclave.h"
#include "WindowProbe.h"
#include "locker/Hdiutil.h"
#include "locker/Locker.h"
#include "locker/RecoveryEntryFlow.h"
#include "locker/RecoveryEntryView.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString wrongKeySentence = QStringLiteral("That recovery key doesn't open this locker. Check it against where you saved it.");

// A recovery window over a set-up, locked locker behind the stand-in disk-image tool.
class RecoveryEntryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(locker.state(), Locker::State::locked);
        show(std::nullopt);
    }

    void show(std::optional<QString> reason)
    {
        view = std::make_unique<RecoveryEntryView>(flow, std::move(reason), [this](bool unlocked) { finishes.append(unlocked); });
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void type(const QString& text)
    {
        QLineEdit* field = WindowProbe::field(*view);
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // As typed, one key at a time; QTest's own typing knows only ASCII.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
        }
    }

    QPushButton* openButton() const { return WindowProbe::button(*view, QStringLiteral("Open Locker")); }

    bool settled() { return QTest::qWaitFor([this] { return !flow.working(); }, 10000); }

    LockerSandbox sandbox{true};
    Locker locker{sandbox.context};
    RecoveryEntryFlow flow{locker};
    QList<bool> finishes;
    std::unique_ptr<RecoveryEntryView> view;
};

TEST_F(RecoveryEntryViewTest, NothingButBlanksIsNeverSubmitted)
{
    EXPECT_FALSE(openButton()->isEnabled());
    for (const QString& blank : {QStringLiteral("   "), QStringLiteral(" \u00a0\u2003")}) {
        type(blank);
        EXPECT_EQ(flow.typed(), blank);
        EXPECT_FALSE(openButton()->isEnabled());
        QTest::keyClick(WindowProbe::field(*view), Qt::Key_Return);
        EXPECT_FALSE(flow.working());
    }
    EXPECT_TRUE(sandbox.succeeding.calls().isEmpty());
    EXPECT_TRUE(finishes.isEmpty());
    // Tabs go too (pasted ones); line breaks stay.
    EXPECT_EQ(RecoveryEntryFlow::trimmed(QStringLiteral("\t\u2003 key \t")), QStringLiteral("key"));
    EXPECT_EQ(RecoveryEntryFlow::trimmed(QStringLiteral("\nkey\n")), QStringLiteral("\nkey\n"));
}

TEST_F(RecoveryEntryViewTest, AWrongKeyShowsItsSentenceAndTheNextAttemptClearsIt)
{
    FakeTool refusing({Hdiutil::wrongPasswordStatus, {}, "hdiutil: attach failed - Authentication error\n"});
    sandbox.use(refusing);
    type(QStringLiteral("ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    QTest::mouseClick(openButton(), Qt::LeftButton);
    EXPECT_TRUE(flow.working());
    EXPECT_FALSE(WindowProbe::field(*view)->isEnabled());
    EXPECT_TRUE(view->findChild<QProgressBar*>()->isVisibleTo(view.get()));
    EXPECT_FALSE(openButton()->isEnabled());
    ASSERT_TRUE(settled());

    EXPECT_TRUE(WindowProbe::label(*view, wrongKeySentence));
    EXPECT_EQ(WindowProbe::field(*view)->text(), QStringLiteral("ZZZZZ-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    EXPECT_TRUE(WindowProbe::field(*view)->isEnabled());
    EXPECT_TRUE(finishes.isEmpty());
    EXPECT_EQ(locker.state(), Locker::State::locked);

    QTest::keyClick(WindowProbe::field(*view), Qt::Key_Return);
    EXPECT_TRUE(flow.working());
    EXPECT_FALSE(WindowProbe::label(*view, wrongKeySentence)) << "the sentence goes as the new attempt starts";
    ASSERT_TRUE(settled());
    EXPECT_TRUE(WindowProbe::label(*view, wrongKeySentence));
}

TEST_F(RecoveryEntryViewTest, AKeyTypedLooselyIsHandedOverAndARightOneEndsTheWindowOpen)
{
    type(QStringLiteral("  abcde fghjk-lmnpq rstuv wxyz2 34567  "));
    ASSERT_TRUE(openButton()->isEnabled());
    QTest::mouseClick(openButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(finishes, QList<bool>{true});
    EXPECT_EQ(locker.state(), Locker::State::unlocked);
    const QList<FakeTool::Call> calls = sandbox.succeeding.calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first().arguments.value(0), QStringLiteral("attach"));
    EXPECT_EQ(calls.first().input, LockerSandbox::key.toUtf8());
    locker.lockNow();
}

// A cancelled window ends once: the attempt that returns afterwards must not end a window the
// application has made since.
TEST_F(RecoveryEntryViewTest, CancelEndsAtOnceAndTheLateAttemptEndsNothingMore)
{
    type(LockerSandbox::key);
    QTest::mouseClick(openButton(), Qt::LeftButton);
    ASSERT_TRUE(flow.working());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(finishes, QList<bool>{false});
    ASSERT_TRUE(settled());
    EXPECT_EQ(locker.state(), Locker::State::unlocked) << "the attempt itself runs to its end";
    EXPECT_EQ(finishes, QList<bool>{false});
    locker.lockNow();
}

TEST_F(RecoveryEntryViewTest, ALockerThatIsNotLockedIsNotTriedAndTheWindowSaysWhy)
{
    awaitTask(locker.unlock());
    type(LockerSandbox::key);
    const qsizetype runs = sandbox.succeeding.calls().size();
    QTest::mouseClick(openButton(), Qt::LeftButton);
    EXPECT_FALSE(flow.working());
    EXPECT_TRUE(WindowProbe::label(*view, QStringLiteral("The locker is open already.")));
    EXPECT_TRUE(finishes.isEmpty());
    EXPECT_EQ(sandbox.succeeding.calls().size(), runs);
    locker.lockNow();
}

TEST(RecoveryEntryNotSetUp, ThereIsNothingToOpen)
{
    LockerSandbox sandbox(false);
    Locker locker{sandbox.context};
    RecoveryEntryFlow flow(locker);
    QList<bool> finishes;
    RecoveryEntryView view(flow, std::nullopt, [&](bool unlocked) { finishes.append(unlocked); });
    flow.setTyped(LockerSandbox::key);
    flow.open();
    EXPECT_EQ(flow.error(), QStringLiteral("There's no locker on this computer to open."));
    EXPECT_TRUE(finishes.isEmpty());
    EXPECT_TRUE(sandbox.succeeding.calls().isEmpty());
}

TEST(RecoveryEntryWording, ReasonFieldAndWhereTheKeyGoes)
{
    LockerSandbox sandbox(true);
    Locker locker{sandbox.context};
    RecoveryEntryFlow flow(locker);
    {
        RecoveryEntryView view(flow, std::nullopt, nullptr);
        const QStringList texts = WindowProbe::texts(view);
        EXPECT_EQ(view.windowTitle(), QStringLiteral("Locker"));
        EXPECT_TRUE(texts.contains(QStringLiteral("Enter your recovery key")));
        EXPECT_TRUE(texts.contains(QStringLiteral("Open the locker with the recovery key you saved when you set it up.")));
        EXPECT_TRUE(texts.contains(
            QStringLiteral("Tavelin keeps the key in your keyring, so after this your password opens it again.")));
        const QLineEdit* field = WindowProbe::field(view);
        EXPECT_EQ(field->placeholderText(), QStringLiteral("XXXXX-XXXXX-XXXXX-XXXXX-XXXXX-XXXXX"));
        const Qt::InputMethodHints hints = field->inputMethodHints();
        EXPECT_TRUE(hints.testFlags(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase));
    }
    LockerContext sealing = sandbox.context;
    sealing.enclave = std::make_shared<SoftwareEnclave>();
    Locker sealingLocker(sealing);
    RecoveryEntryFlow sealingFlow(sealingLocker);
    {
        const QString reason = QStringLiteral("The saved key is sealed to another computer. <b>Enter</b> it.");
        RecoveryEntryView view(sealingFlow, reason, nullptr);
        const QStringList texts = WindowProbe::texts(view);
        EXPECT_TRUE(texts.contains(reason)) << "shown verbatim, as plain text";
        EXPECT_TRUE(texts.contains(
            QStringLiteral("Tavelin seals the key for this computer, so after this your password opens it again.")));
        EXPECT_EQ(WindowProbe::label(view, reason)->textFormat(), Qt::PlainText);
    }
}

} // namespace
