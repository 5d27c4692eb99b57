#include "LockerSandbox.h"
#include "SoftwareEnclave.h"
#include "WindowProbe.h"
#include "draw/Fonts.h"
#include "draw/UnitCurve.h"
#include "locker/Locker.h"
#include "locker/LockerSetupFlow.h"
#include "locker/LockerSetupView.h"
#include "locker/RecoveryKey.h"
#include "platform/model/ManualClock.h"

#include <QAction>
#include <QClipboard>
#include <QColor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The set-up window over a locker not yet set up, behind the stand-in disk-image tool.
class LockerSetupViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Clicks the visible, enabled button of that title; false when there is none.
    bool click(const QString& title)
    {
        // A click on a disabled button would be swallowed silently; returning false makes the test
        // stop at the click.
        QPushButton* button = WindowProbe::button(view, title);
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    bool enabled(const QString& title)
    {
        QPushButton* button = WindowProbe::button(view, title);
        return button && button->isEnabled();
    }

    // Empties the field with key events and types the text one character at a time, so the flow
    // sees the in-between texts as it would from a user. The assertion leaves this helper only,
    // not the calling test.
    void retype(const QString& text)
    {
        QLineEdit* field = WindowProbe::field(view);
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Keys go to the field when the step has one, otherwise to the window, so Return and Escape
    // work on steps without a field too.
    void press(Qt::Key key)
    {
        QWidget* target = WindowProbe::field(view);
        QTest::keyClick(target ? target : &view, key);
    }

    template <typename Step>
    bool at() const
    {
        return std::holds_alternative<Step>(flow.step());
    }

    bool hintShown() const
    {
        return WindowProbe::label(view, QStringLiteral("That doesn't match. It's the five characters after the last dash."))
            != nullptr;
    }

    QString lastGroup() const { return RecoveryKey::groups(flow.key()).last(); }

    // The order matters: locker, flow and view are each built on what comes before, and finishes
    // must exist before the view whose callback appends to it. Destruction runs backwards, so the
    // view goes first. The false leaves the sandbox without an image folder or a saved key.
    LockerSandbox sandbox{false};
    Locker locker{sandbox.context};
    LockerSetupFlow flow{locker};
    QList<bool> finishes;
    LockerSetupView view{flow, [this](bool done) { finishes.append(done); }};
};

TEST_F(LockerSetupViewTest, WalksFromTheIntroThroughAFailureToAMadeLockerWithTheKeyShown)
{
    EXPECT_TRUE(WindowProbe::texts(view).contains(QStringLiteral("Set up your locker")));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Locker"));
    ASSERT_TRUE(click(QStringLiteral("Continue")));

    ASSERT_TRUE(at<LockerSetupFlow::Key>());
    const QString key = flow.key();
    EXPECT_TRUE(RecoveryKey::normalized(key) == key);
    EXPECT_TRUE(WindowProbe::label(view, key)) << "the key is shown as it is";
    ASSERT_TRUE(click(QStringLiteral("Copy Key")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), key);
    EXPECT_TRUE(WindowProbe::button(view, QStringLiteral("Copied")));
    ASSERT_TRUE(click(QStringLiteral("I've Saved It")));

    ASSERT_TRUE(at<LockerSetupFlow::Confirm>());
    EXPECT_FALSE(enabled(QStringLiteral("Create Locker")));
    retype(lastGroup().toLower());
    ASSERT_TRUE(enabled(QStringLiteral("Create Locker")));
    EXPECT_FALSE(hintShown());

    // The first making fails with the tool's own sentence...
    FakeTool full({1, {}, "hdiutil: create failed - No space left on device\n"});
    sandbox.use(full);
    ASSERT_TRUE(click(QStringLiteral("Create Locker")));
    // The click returns while the tool is still to report, so the making step can be seen before
    // the wait lets events run.
    EXPECT_TRUE(at<LockerSetupFlow::Creating>());
    EXPECT_TRUE(WindowProbe::texts(view).contains(QStringLiteral("Building your locker…")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return at<LockerSetupFlow::Failed>(); }, 10000));
    EXPECT_TRUE(WindowProbe::texts(view).contains(QStringLiteral("The locker couldn't be made")));
    // The tool's own name and the newline are gone from its error output; only the sentence
    // reaches the window.
    EXPECT_TRUE(WindowProbe::texts(view).contains(QStringLiteral("create failed - No space left on device")));
    EXPECT_EQ(locker.state(), Locker::State::notSetUp);

    // ...and "Try Again" (Return) makes it with the same key.
    sandbox.use(sandbox.succeeding);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return at<LockerSetupFlow::Done>(); }, 10000));
    EXPECT_EQ(locker.state(), Locker::State::locked);
    // The key reaches the tool through its input, with no newline added. value(0) gives an empty
    // call when there was none, so a missing run fails the comparison and doesn't crash.
    EXPECT_EQ(full.calls().value(0).input, key.toUtf8());
    EXPECT_EQ(sandbox.succeeding.calls().value(0).arguments.value(0), QStringLiteral("create"));
    EXPECT_EQ(sandbox.succeeding.calls().value(0).input, key.toUtf8());
    EXPECT_EQ(sandbox.store->items.value(sandbox.item()), key);

    EXPECT_TRUE(WindowProbe::texts(view).contains(QStringLiteral("Your locker is ready")));
    EXPECT_TRUE(WindowProbe::texts(view).contains(QStringLiteral("Without the app: open Locker.sparsebundle with gocryptfs in ")
                                                  + Paths::friendly(sandbox.support())
                                                  + QStringLiteral(" and enter your recovery key.")));
    EXPECT_TRUE(finishes.isEmpty());
    ASSERT_TRUE(click(QStringLiteral("Done")));
    flow.finish(true);
    EXPECT_EQ(finishes, QList<bool>{true}) << "finish is called once";
}

TEST_F(LockerSetupViewTest, OnlyTheLastGroupEnablesCreateAndFiveWrongSymbolsSayWhy)
{
    ASSERT_TRUE(click(QStringLiteral("Continue")));
    ASSERT_TRUE(click(QStringLiteral("I've Saved It")));
    const QString last = lastGroup();
    // Surely wrong whatever key was made: a group that starts with A can't be BBBBB, and one that
    // starts otherwise can't be AAAAA.
    const QString wrongFive = last.at(0) == u'A' ? QStringLiteral("BBBBB") : QStringLiteral("AAAAA");
    struct Case {
        QString typed;
        bool matches;
        bool hint;
    };
    // Spaces, dashes and case don't count, and the hint waits for five symbols: A-B-C-D holds four
    // and stays quiet, five wrong ones or the group plus an A bring it up. The whole key is
    // refused although it ends in the right group.
    const QList<Case> cases{
        {last.toLower(), true, false},
        {QStringLiteral("  ") + last + QStringLiteral("  "), true, false},
        {QStringLiteral("-") + last, true, false},
        {last + QStringLiteral(" "), true, false},
        {last.left(4), false, false},
        {QStringLiteral("A-B-C-D"), false, false},
        {wrongFive, false, true},
        {last + QStringLiteral("A"), false, true},
        {flow.key(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        retype(c.typed);
        EXPECT_EQ(flow.typed(), c.typed);
        EXPECT_EQ(enabled(QStringLiteral("Create Locker")), c.matches);
        EXPECT_EQ(hintShown(), c.hint);
    }

    // Return with a group that does not match changes nothing.
    retype(wrongFive);
    press(Qt::Key_Return);
    EXPECT_TRUE(at<LockerSetupFlow::Confirm>());
    EXPECT_TRUE(sandbox.succeeding.calls().isEmpty());
}

TEST_F(LockerSetupViewTest, BackEmptiesTheFieldAndEscapeLeavesOnce)
{
    ASSERT_TRUE(click(QStringLiteral("Continue")));
    ASSERT_TRUE(click(QStringLiteral("I've Saved It")));
    retype(QStringLiteral("ABC"));
    ASSERT_TRUE(click(QStringLiteral("Back")));
    EXPECT_TRUE(at<LockerSetupFlow::Key>());
    EXPECT_TRUE(flow.typed().isEmpty());
    // Return on the key step goes on like the button; the field that comes up must not show the
    // ABC typed before.
    press(Qt::Key_Return);
    ASSERT_TRUE(at<LockerSetupFlow::Confirm>());
    EXPECT_TRUE(WindowProbe::field(view)->text().isEmpty());

    ASSERT_TRUE(click(QStringLiteral("Back")));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    // Two Escapes leave one entry, and false says that no locker was made.
    EXPECT_EQ(finishes, QList<bool>{false});
}

TEST_F(LockerSetupViewTest, TheKeyLeavesOnlyThroughTheMarkedCopyAndCopiedStays)
{
    ASSERT_TRUE(click(QStringLiteral("Continue")));
    QLabel* keyLabel = WindowProbe::label(view, flow.key());
    ASSERT_NE(keyLabel, nullptr);
    // No selection: nothing of the key reaches the X11 primary selection by mouse.
    EXPECT_EQ(keyLabel->textInteractionFlags(), Qt::NoTextInteraction);
    ASSERT_EQ(keyLabel->actions().size(), 1);
    QGuiApplication::clipboard()->clear();
    keyLabel->actions().first()->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), flow.key());
    // KDE's clipboard history passes over entries that carry this hint, so the key doesn't stay
    // there.
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
    EXPECT_TRUE(flow.copied());

    // Something else copied, or the minute over: still "Copied".
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    EXPECT_TRUE(WindowProbe::button(view, QStringLiteral("Copied")));
    EXPECT_FALSE(WindowProbe::button(view, QStringLiteral("Copy Key")));
}

TEST_F(LockerSetupViewTest, ClosingTheWindowWhileMakingLetsTheMakingFinish)
{
    ASSERT_TRUE(click(QStringLiteral("Continue")));
    ASSERT_TRUE(click(QStringLiteral("I've Saved It")));
    retype(lastGroup());
    ASSERT_TRUE(click(QStringLiteral("Create Locker")));
    view.close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return at<LockerSetupFlow::Done>(); }, 10000));
    // Nothing was reported although the making ended in done; closing during the making doesn't
    // count as finishing.
    EXPECT_TRUE(finishes.isEmpty());
    EXPECT_EQ(locker.state(), Locker::State::locked);
}

// The mean difference, each channel from 0 to 1, between a picture and `share` of the way from one
// picture to another, over the part all three cover.
double offBlend(const QImage& picture, const QImage& from, const QImage& to, double share)
{
    // The pictures may differ in size, so the shared corner is compared. With no shared area the
    // result is 0 / 0, not a number.
    const int width = std::min({picture.width(), from.width(), to.width()});
    const int height = std::min({picture.height(), from.height(), to.height()});
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor a = from.pixelColor(x, y), b = to.pixelColor(x, y), seen = picture.pixelColor(x, y);
            // The expected channel is a + share * (b - a): from 0.2 to 0.6 at a share of 0.5 it is
            // 0.4, so a seen 0.45 adds 0.05.
            sum += std::abs(seen.redF() - (a.redF() + share * (b.redF() - a.redF())))
                + std::abs(seen.greenF() - (a.greenF() + share * (b.greenF() - a.greenF())))
                + std::abs(seen.blueF() - (a.blueF() + share * (b.blueF() - a.blueF())));
        }
    }
    return sum / (3.0 * width * height);
}

// A change of step cross-fades: the leaving step fades out over the arriving one, eased out over a
// fifth of a second. With less motion asked for, the new step shows at once.
TEST(LockerSetupMotion, StepsCrossFadeEasedOutUnlessLessMotionIsAsked)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "less motion" : "motion");
        LockerSandbox sandbox(false);
        Locker locker(sandbox.context);
        LockerSetupFlow flow(locker);
        // Time stands still unless the test advances it, so the two steps of 0.1 land on the
        // middle and the end of the 0.2 seconds.
        const auto clock = std::make_shared<ManualClock>(10);
        LockerSetupView view(flow, nullptr, {clock, [reduce] { return reduce; }});
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const auto picture = [&view] {
            QCoreApplication::sendPostedEvents();
            return view.grab().toImage();
        };

        const QImage intro = picture();
        flow.showKey();
        const QImage leaving = picture();
        clock->advance(0.1);
        const QImage halfway = picture();
        clock->advance(0.1);
        const QImage key = picture();

        // A share of 0 expects the intro itself, so this is the distance between the two steps.
        // The limits below are parts of it: at 0.02 apart, the leaving picture may be off by less
        // than 0.001.
        const double apart = offBlend(key, intro, key, 0);
        ASSERT_GT(apart, 0.005) << "the two steps look different";
        // Half the time is gone, but easing out puts the fade further along than half; with less
        // motion the new step is already complete.
        const double p = reduce ? 1 : UnitCurve::easeOut().value(0.5);
        EXPECT_LT(offBlend(leaving, intro, key, reduce ? 1 : 0), 0.05 * apart);
        EXPECT_LT(offBlend(halfway, intro, key, p), 0.1 * apart);
        if (!reduce) {
            EXPECT_GT(offBlend(halfway, intro, key, 1), 0.15 * apart) << "half way is neither step";
        }
        // At rest nothing lies over the step: clicks and later pictures reach it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&view] {
                // An overlay that is merely transparent could still take the clicks, so the fade
                // must be hidden.
                const auto* fade = view.findChild<StepFade*>();
                return fade && !fade->isVisible();
            },
            5000));
        EXPECT_TRUE(WindowProbe::button(view, QStringLiteral("I've Saved It")));
    }
}

// Texts, buttons and fields are set in the system face whatever the desktop's font is; only the
// key and the field for its last group are monospaced.
TEST_F(LockerSetupViewTest, EveryTextIsInTheSystemFace)
{
    ASSERT_TRUE(click(QStringLiteral("Continue")));
    const QWidget* key = WindowProbe::label(view, flow.key());
    ASSERT_NE(key, nullptr);
    const QWidget* field = view.findChild<QLineEdit*>();
    int checked = 0;
    for (const QWidget* widget : view.findChildren<QWidget*>()) {
        // findChildren returns hidden widgets too, so steps not on show are checked. Widgets that
        // are neither label nor button are passed over.
        if (widget == key || widget == field || !(qobject_cast<const QLabel*>(widget) || qobject_cast<const QPushButton*>(widget)))
            continue;
        EXPECT_EQ(QFontInfo(widget->font()).family(), Fonts::systemFamily()) << widget->metaObject()->className();
        ++checked;
    }
    // Guards the loop above: had it skipped the widgets, it would have passed without comparing
    // anything.
    EXPECT_GT(checked, 20);
    EXPECT_EQ(QFontInfo(WindowProbe::label(view, QStringLiteral("Your recovery key"))->font()).pixelSize(), 17);
}

TEST(LockerSetupWording, LinuxWordsOnEveryStepAndTheIntroFollowsTheDeviceKey)
{
    LockerSandbox sandbox(false);
    const auto allTexts = [&sandbox](std::shared_ptr<LockerEnclave> enclave) {
        // Works on a copy of the context, so the enclave of one call doesn't reach the next. The
        // view is never shown: labels and buttons are found as children, whichever step they
        // belong to.
        LockerContext context = sandbox.context;
        context.enclave = std::move(enclave);
        Locker locker(context);
        LockerSetupFlow flow(locker);
        LockerSetupView view(flow, nullptr);
        QStringList texts;
        for (const QLabel* label : view.findChildren<QLabel*>())
            texts.append(label->text());
        for (const QPushButton* button : view.findChildren<QPushButton*>())
            texts.append(button->text());
        return texts.join(u'\n');
    };
    const QString plain = allTexts(nullptr);
    EXPECT_TRUE(plain.contains(QStringLiteral("It opens with your password and locks itself when the doors close")));
    EXPECT_TRUE(plain.contains(QStringLiteral("the only way into the locker on another computer")));
    EXPECT_TRUE(plain.contains(QStringLiteral("If you lose this key and this computer, nobody can open the locker. Not even us.")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Your password opens it.")));

    const QString sealed = allTexts(std::make_shared<SoftwareEnclave>());
    EXPECT_TRUE(sealed.contains(QStringLiteral("Its key is sealed by this computer, so it opens only here, with your password.")));

    for (const QString& text : {plain, sealed}) {
        for (const char* word : {"Mac", "Touch ID", "Keychain", "Secure Enclave", "Finder", "double-click"})
            EXPECT_FALSE(text.contains(QLatin1String(word))) << word;
    }
}

} // namespace
