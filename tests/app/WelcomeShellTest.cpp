/*
 * Checks what the application does around the welcome tour: when it opens, what a finished, closed
 * or replayed tour changes, and in which order. A test sets preferences and flags first, then
 * calls start(), which builds and starts the delegate, and then drives the tour's flow directly.
 * The login item writes into a log that the tests compare, and delayed effects are reached by
 * advancing the fixture's clock.
 */
#include "AppFixture.h"

#include "desktop/DesktopController.h"
#include "onboarding/WelcomeFlow.h"
#include "onboarding/WelcomeView.h"

#include <QCoreApplication>
#include <QEvent>


namespace {

// The shell around the welcome tour: a delegate started on a first launch, with a login item
// played by the test that writes down what was asked of it.
class WelcomeShellTest : public AppFixture {
protected:
    AppDelegate::LoginSwitch loginSwitch()
    {
        // The first function reads the login item, the second changes it. The log line is written
        // at the moment of the change, so it also tells how far the end of the tour had got:
        // “login(0) welcomeDone=1 window=0” means switched off after the tour was recorded and its
        // window let go.
        return {[this] { return loginOn; },
                [this](bool on) {
                    log.append(QStringLiteral("login(%1) welcomeDone=%2 window=%3")
                                   .arg(on)
                                   .arg(prefs.welcomeDone())
                                   .arg(delegate->welcomeWindow() != nullptr));
                    loginOn = on;
                }};
    }

    void start(bool withLogin = true)
    {
        // The delegate is built here and not along with the fixture, so that loginOn, scripted and
        // the preferences can be set beforehand.
        AppDelegate::Setup made = setup();
        if (withLogin)
            made.loginItem = loginSwitch();
        made.scripted = scripted;
        delegate = std::make_unique<AppDelegate>(made);
        delegate->start();
    }

    // Lets the windows and flows that were let go actually go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    bool loginOn = true;
    bool scripted = false;
    QStringList log;
    // Declared last and so destroyed first, while the log and the flag its login functions refer
    // to still exist.
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(WelcomeShellTest, TheFirstLaunchShowsTheTourOnce)
{
    start();
    WelcomeView* window = delegate->welcomeWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome to Tavelin"));
    EXPECT_EQ(window->size(), QSize(820, 520));
    WelcomeFlow* flow = delegate->welcomeFlow();
    EXPECT_FALSE(flow->replay());
    EXPECT_TRUE(flow->openAtLogin());
    EXPECT_FALSE(flow->lockerReady());
    EXPECT_FALSE(prefs.firstRunDone()) << "the hints wait for the tour";

    // welcomeReplay() hands back the action; the second pair of brackets runs it.
    delegate->welcomeReplay()();
    EXPECT_EQ(delegate->welcomeWindow(), window) << "the open tour is brought front";
    EXPECT_EQ(delegate->welcomeFlow(), flow);
    EXPECT_FALSE(flow->replay()) << "it stays a first run";
}

TEST_F(WelcomeShellTest, UnderTheHarnessTheFirstLaunchShowsNoTour)
{
    // Has to be set before start(), which copies it into the setup.
    scripted = true;
    start();
    EXPECT_FALSE(delegate->welcomeWindow());
    EXPECT_TRUE(prefs.firstRunDone()) << "the hints begin at once";
    EXPECT_FALSE(prefs.welcomeDone());
}

TEST_F(WelcomeShellTest, AFinishedFirstTourAppliesItsAnswersInOrder)
{
    start();
    WelcomeFlow* flow = delegate->welcomeFlow();
    flow->setOpenAtLogin(false);
    flow->setWantsLocker(true);
    flow->finish();

    EXPECT_TRUE(prefs.welcomeDone());
    EXPECT_FALSE(delegate->welcomeWindow());
    EXPECT_FALSE(delegate->welcomeFlow());
    // The item was on and the answer is off, so it is switched, and only once.
    EXPECT_EQ(log, QStringList{"login(0) welcomeDone=1 window=0"});
    EXPECT_TRUE(delegate->desktop()->isRaised());
    EXPECT_TRUE(prefs.firstRunDone()) << "the hints began";
    // Objects released with deleteLater() wait for an event that is delivered here by hand, before
    // time moves on.
    settle();

    // 0.5 s is still too early; the next 0.1 s completes the 0.6 s.
    clock->advance(0.5);
    EXPECT_FALSE(delegate->setupWindow());
    clock->advance(0.1);
    EXPECT_TRUE(delegate->setupWindow()) << "the locker set-up 0.6 s later";
    clock->advance(12);
    EXPECT_FALSE(delegate->desktop()->isRaised()) << "lowered after 12 s";
}

TEST_F(WelcomeShellTest, AFinishedTourLeavesAMatchingLoginItemAlone)
{
    start();
    // The answer is left as it stood and the item is already on, so there is nothing to switch.
    delegate->welcomeFlow()->finish();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WelcomeShellTest, ClosingTheTourEarlyStillRaisesTheCabinetAndBeginsTheHints)
{
    start();
    WelcomeFlow* flow = delegate->welcomeFlow();
    flow->setOpenAtLogin(false);
    flow->setWantsLocker(true);
    delegate->welcomeWindow()->close();

    EXPECT_TRUE(prefs.welcomeDone());
    EXPECT_FALSE(delegate->welcomeWindow());
    EXPECT_FALSE(delegate->welcomeFlow());
    EXPECT_TRUE(log.isEmpty()) << "the login item is left alone";
    EXPECT_TRUE(delegate->desktop()->isRaised());
    EXPECT_TRUE(prefs.firstRunDone());
    settle();
    // One second is well past the 0.6 s at which a finished first tour opens the set-up window.
    clock->advance(1);
    EXPECT_FALSE(delegate->setupWindow()) << "no locker set-up";
}

TEST_F(WelcomeShellTest, AReplayOnlyRecordsThatTheTourWasSeen)
{
    // With the tour already recorded, start() opens nothing and only the replay brings it up.
    prefs.setWelcomeDone(true);
    loginOn = false;
    start();
    EXPECT_FALSE(delegate->welcomeWindow()) << "no tour once it was seen";
    delegate->welcomeReplay()();
    WelcomeFlow* flow = delegate->welcomeFlow();
    ASSERT_TRUE(flow);
    EXPECT_TRUE(flow->replay());
    EXPECT_FALSE(flow->openAtLogin()) << "starts from the login item";
    // The answer now differs from the item, so the empty log below shows that a replay does not
    // apply it.
    flow->setOpenAtLogin(true);
    flow->setWantsLocker(true);
    flow->finish();

    EXPECT_FALSE(delegate->welcomeWindow());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(delegate->desktop()->isRaised());
    settle();
    clock->advance(1);
    EXPECT_FALSE(delegate->setupWindow());
}

TEST_F(WelcomeShellTest, AChoiceMadeBeforeTheLoginItemExistsIsKeptForIt)
{
    // Started without a login item, so the answer has nowhere to go until setLoginItem() is
    // called.
    start(false);
    delegate->welcomeFlow()->setOpenAtLogin(false);
    delegate->welcomeFlow()->finish();
    EXPECT_EQ(delegate->keptLoginChoice(), false);

    // The kept answer is applied as soon as the item arrives, and then it is dropped.
    delegate->setLoginItem(loginSwitch());
    EXPECT_EQ(log, QStringList{"login(0) welcomeDone=1 window=0"});
    EXPECT_FALSE(delegate->keptLoginChoice());
}

} // namespace
