/*
 * Drives a whole AppDelegate through start-up, its windows, feedback, the locker and quitting.
 * Each test builds a delegate from the fixture's setup(), and calls start() before it reads the
 * model or a window. Timed behaviour is reached by advancing the fixture's clock, while window
 * exposure and folder reading are awaited in the real event loop. Settings and files belong to the
 * fixture, so a second delegate in one test meets what the first left behind. Quits are counted in
 * terminated, which also runs on across delegates.
 */
#include "AppFixture.h"
#include "RecordingWorkspace.h"
#include "app/MenuBar.h"
#include "app/StatusIcon.h"

#include "browser/BrowserController.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetPointer.h"
#include "desktop/DesktopController.h"
#include "desktop/MenuContent.h"
#include "files/QuickLookController.h"
#include "files/ShelfStore.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerSetupFlow.h"
#include "platform/desktop/ColorScheme.h"
#include "release/FeedbackAsk.h"
#include "release/FeedbackFlow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

namespace {

QStringList folders(const QString& path)
{
    // Sorted by name, so results can be compared as lists. A folder that does not exist gives an
    // empty list too.
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

using AppDelegateTest = AppFixture;

TEST_F(AppDelegateTest, StartBuildsTheGraphOnceAndSeedsTheStarterBindersIntoAnEmptyFolder)
{
    AppDelegate delegate(setup());
    delegate.start();
    ASSERT_TRUE(delegate.started());
    CabinetModel* model = delegate.model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->actions(), &delegate);
    EXPECT_NE(delegate.desktop(), nullptr);
    // On failure the message lists the folders that were found, which tells a missing binder from
    // an extra one.
    EXPECT_EQ(folders(papers()).size(), 5) << folders(papers()).join(u',').toStdString();
    EXPECT_TRUE(prefs.bindersSeeded());
    EXPECT_EQ(model->locker().state(), Locker::State::notSetUp);

    // The same model pointer after the second call shows that the graph was not built again.
    delegate.start();
    EXPECT_EQ(delegate.model(), model) << "a second start changes nothing";
}

// Start-up puts the panel on screen before it makes what the first frame does not need; a panel
// the window system never exposes holds that up only for the limit.
TEST_F(AppDelegateTest, StartUpSettlesOnceThePanelIsOnScreenOrAtTheLimit)
{
    // Start-up can settle in two ways, by exposure or by the time limit, and each gets a fresh
    // delegate and a count from 0.
    for (const bool exposed : {true, false}) {
        SCOPED_TRACE(exposed ? "exposed" : "never exposed");
        AppDelegate delegate(setup());
        int settled = 0;
        // Connected before start(), so that settling too early, inside start() itself, would be
        // counted and fail the check for 0 below.
        QObject::connect(&delegate, &AppDelegate::settled, [&settled] { ++settled; });
        delegate.start();
        QWidget* panel = delegate.desktop()->panel();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_NE(delegate.menuBar(), nullptr) << "the tray is made with the panel";
        EXPECT_EQ(settled, 0);
        if (exposed) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            ASSERT_TRUE(QTest::qWaitFor([&] { return settled > 0; }));
        } else {
            // No event comes in between: the window system has not exposed the panel.
            clock->advance(AppDelegate::afterShownLimit / 2);
            EXPECT_EQ(settled, 0);
            // The second half brings the clock to the limit. The check between the halves shows
            // that half the limit is not enough.
            clock->advance(AppDelegate::afterShownLimit / 2);
        }
        EXPECT_EQ(settled, 1);
        // Now the other trigger is let through as well: the limit passes after an exposure, and
        // the panel is exposed after the limit. Neither may settle start-up a second time.
        clock->advance(AppDelegate::afterShownLimit);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        EXPECT_EQ(settled, 1) << "start-up settles once";
    }
}

// The papers folder is neither listed nor watched before the panel is on screen (or the limit
// passed): on a small machine a big folder's reading would hold up the first frame.
TEST_F(AppDelegateTest, ThePapersAreReadOnceStartUpSettles)
{
    // The paper is on disk before either delegate starts, so a count of 0 after start() means the
    // folder was not read, not that it was empty.
    QDir().mkpath(papers());
    QFile paper(papers() + QStringLiteral("/Receipt.txt"));
    ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
    paper.close();
    for (const bool exposed : {true, false}) {
        SCOPED_TRACE(exposed ? "exposed" : "never exposed");
        AppDelegate delegate(setup());
        delegate.start();
        const ShelfStore& shelf = delegate.model()->shelf();
        EXPECT_EQ(shelf.reloadCount(), 0);
        if (exposed)
            ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.desktop()->panel()));
        else
            clock->advance(AppDelegate::afterShownLimit);
        // The listing may arrive some time after start-up settles, so it is waited for. Checking
        // the reload count only afterwards also catches a second reading made on the way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shelf.files().size() == 1; }));
        EXPECT_EQ(shelf.reloadCount(), 1) << "one reading, once settled";
    }
}

TEST_F(AppDelegateTest, BindersAlreadyThereCountAsSeededAndStartersNeverComeBack)
{
    // The binder is made by hand before the first launch, while the settings do not yet say that
    // binders were seeded.
    QDir().mkpath(papers() + QStringLiteral("/Taxes"));
    QFile colour(papers() + QStringLiteral("/Taxes/.binder"));
    ASSERT_TRUE(colour.open(QIODevice::WriteOnly));
    colour.write(R"({"color":2})");
    colour.close();
    {
        // The inner scope destroys the first delegate before its folder is removed, so the second
        // start is a true relaunch on the same settings.
        AppDelegate delegate(setup());
        delegate.start();
        EXPECT_EQ(folders(papers()), QStringList{QStringLiteral("Taxes")});
        EXPECT_TRUE(prefs.bindersSeeded());
    }
    // The papers folder is now as empty as on a first launch. Only the seeded mark in the settings
    // keeps the starter binders from being made again.
    QDir(papers() + QStringLiteral("/Taxes")).removeRecursively();
    AppDelegate again(setup());
    again.start();
    EXPECT_TRUE(folders(papers()).isEmpty());
}

TEST_F(AppDelegateTest, QuittingWithNothingToLockIsImmediateAndHappensOnce)
{
    AppDelegate delegate(setup());
    delegate.start();
    delegate.requestQuit();
    EXPECT_EQ(terminated, 1);
    // A second request while quitting must not end the application twice, so the count stays at 1.
    delegate.requestQuit();
    EXPECT_EQ(terminated, 1);

    // The counter is shared with the delegate above, so one more quit makes it 2.
    AppDelegate unstarted(setup());
    unstarted.requestQuit();
    EXPECT_EQ(terminated, 2) << "a launch that never started quits at once";
}

TEST_F(AppDelegateTest, TheSetUpWindowIsKeptWhenClosedAndForgottenWhenItsFlowFinishes)
{
    AppDelegate delegate(setup());
    delegate.start();
    delegate.showLockerSetup();
    QWidget* window = delegate.setupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Locker"));

    // close() only hides the window here. The pointer comparison shows that the next request
    // brings back the same object and not a lookalike.
    window->close();
    delegate.showLockerSetup();
    EXPECT_EQ(delegate.setupWindow(), window) << "closed with its close button, the same window comes back";
    EXPECT_TRUE(window->isVisible());

    // A QPointer turns null when its object is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<QWidget> cancelled = window;
    QPushButton* cancel = nullptr;
    // Hidden buttons with the same text are passed over, since a user could not press them.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Cancel") && button->isVisible())
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(delegate.setupWindow(), nullptr) << "a cancelled set-up is forgotten";
    // The delegate forgets the window at once, but the object itself goes by deferred deletion,
    // which runs only when those events are handled. Sending them here avoids a wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cancelled.isNull());
    delegate.showLockerSetup();
    EXPECT_NE(delegate.setupWindow(), nullptr) << "the next request makes a new one";
}

TEST_F(AppDelegateTest, TheFeedbackWindowIsReusedWhileOnScreenAndMadeAnewOnceClosed)
{
    AppDelegate delegate(setup());
    delegate.start();
    delegate.showFeedback(QStringLiteral("menu"));
    QWidget* window = delegate.feedbackWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Send Feedback"));
    FeedbackFlow* flow = delegate.feedbackFlow();
    EXPECT_EQ(flow->source(), QStringLiteral("menu"));
    EXPECT_EQ(flow->email(), QString());
    flow->setMessage(QStringLiteral("draft"));

    // A request from elsewhere while the form is open must not disturb it: the window, the flow,
    // the first source and the draft all stay.
    delegate.showFeedback(QStringLiteral("settings"));
    EXPECT_EQ(delegate.feedbackWindow(), window);
    EXPECT_EQ(delegate.feedbackFlow(), flow);
    EXPECT_EQ(flow->source(), QStringLiteral("menu"));
    EXPECT_EQ(flow->message(), QStringLiteral("draft"));

    // From here on the old pointers are not used, and the window and flow are asked for again. The
    // new flow has the new source and no draft.
    window->close();
    delegate.showFeedback(QStringLiteral("settings"));
    ASSERT_NE(delegate.feedbackFlow(), nullptr);
    EXPECT_TRUE(delegate.feedbackWindow()->isVisible());
    EXPECT_EQ(delegate.feedbackFlow()->source(), QStringLiteral("settings"));
    EXPECT_EQ(delegate.feedbackFlow()->message(), QString());
}

// Clicks the visible button of that title in the window.
void press(QWidget* window, const QString& title)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // isVisibleTo() asks whether the button would show with its window, so a button that the
        // form itself has hidden is skipped.
        if (button->text() == title && button->isVisibleTo(window)) {
            button->click();
            // Leaves at once, because the click may change the window's buttons while the loop is
            // still going through the list.
            return;
        }
    }
    ADD_FAILURE() << "no button " << title.toStdString();
}

TEST_F(AppDelegateTest, TheSettingsAndNoteWindowsAreMadeOnceKeptWhenClosedAndLeadOnward)
{
    AppDelegate delegate(setup());
    delegate.start();
    delegate.showSettings();
    QWidget* settings = delegate.settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Tavelin Settings"));
    // The caption has no name to look it up by, so all labels are searched for the full sentence,
    // with the folder written as Paths::friendly() gives it.
    bool filesShown = false;
    for (const QLabel* label : settings->findChildren<QLabel*>())
        filesShown |= label->text() == QStringLiteral("Files live in ") + Paths::friendly(papers()) + QStringLiteral(".");
    EXPECT_TRUE(filesShown) << "the form names the papers folder of the root";

    settings->close();
    delegate.showSettings();
    EXPECT_EQ(delegate.settingsWindow(), settings) << "closed, the same window comes back";
    EXPECT_TRUE(settings->isVisible());

    // The button reaches the delegate through the action handed to the settings form, so this
    // checks that link as well as the note window.
    press(settings, QStringLiteral("Edit Note…"));
    QWidget* note = delegate.noteWindow();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Note"));
    press(note, QStringLiteral("Done"));
    EXPECT_FALSE(note->isVisible());
    // Pressing Done hid the note window without discarding it, so the editor opens again in the
    // same one.
    delegate.showNoteEditor();
    EXPECT_EQ(delegate.noteWindow(), note);
    EXPECT_TRUE(note->isVisible());

    press(settings, QStringLiteral("Send Feedback…"));
    ASSERT_NE(delegate.feedbackFlow(), nullptr);
    EXPECT_EQ(delegate.feedbackFlow()->source(), QStringLiteral("settings"));
    // The button carries this title only while no locker is set up, which is the state this test
    // starts in.
    press(settings, QStringLiteral("Set Up Locker…"));
    EXPECT_NE(delegate.setupWindow(), nullptr);
}

// The shortcuts the menu shows, pressed where a user presses them.
TEST_F(AppDelegateTest, CtrlCommaOnTheCabinetOpensSettingsAndCtrlQThereQuitsOnce)
{
    AppDelegate delegate(setup());
    delegate.start();
    QWidget* panel = delegate.desktop()->panel();
    ASSERT_NE(panel, nullptr);
    // Shortcuts act in the active window, so the panel has to be active before the key is sent.
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(panel, Qt::Key_Comma, Qt::ControlModifier);
    QWidget* settings = delegate.settingsWindow();
    ASSERT_NE(settings, nullptr) << "Ctrl+, opens Settings";
    EXPECT_TRUE(settings->isVisible());

    // The quit keys are pressed in Settings and not on the cabinet, so the shortcut has to work
    // from that window too.
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QTest::keyClick(settings, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(delegate.isQuitting());
    EXPECT_EQ(terminated, 1);
}

TEST_F(AppDelegateTest, TheFirstPreviewMakesTheOneWindowThatTheCabinetAndTheBrowserShare)
{
    AppDelegate delegate(setup());
    delegate.start();
    EXPECT_EQ(delegate.previewWindow(), nullptr) << "made on first use";
    const QString paper = papers() + QStringLiteral("/Receipt.txt");
    QFile file(paper);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("two coffees");
    file.close();

    // The selection is what the preview shows, so it is set before the toggle. The window's title
    // then names the paper.
    delegate.model()->pointer().setSelected(paper);
    delegate.model()->toggleQuickLook();
    QWidget* preview = delegate.previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isWindow());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Receipt.txt"));
    // The same call closes the preview. It is hidden and not deleted, which lets the browser bring
    // it back below.
    delegate.model()->toggleQuickLook();
    EXPECT_FALSE(preview->isVisible());

    delegate.showBrowser(std::nullopt);
    delegate.browser()->browser().setSelection(paper);
    // Space goes to the browser's own panel, so the preview is opened by its key handling and not
    // by the cabinet's toggle.
    QTest::keyClick(&delegate.browser()->panel(), Qt::Key_Space);
    EXPECT_EQ(delegate.previewWindow(), preview) << "the browser previews in the same window";
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(AppDelegateTest, TheFeedbackAskRunsFromStartUpUntilItIsAnswered)
{
    // Three days are 72 hours, well past the 36 hours of use after which the ask may come.
    prefs.setFirstUsed(QDateTime::currentDateTimeUtc().addDays(-3));
    {
        AppDelegate delegate(setup());
        delegate.start();
        ASSERT_NE(delegate.feedbackAsk(), nullptr);
        // Nothing is shown at start. The ask makes its first check after this delay, which the
        // clock skips over.
        clock->advance(FeedbackAsk::firstCheckSeconds);
        EXPECT_EQ(delegate.model()->bubbles().prompt(), FeedbackAsk::bubble());

        // "Tell us" opens the form for the ask.
        delegate.model()->bubbleAction(QStringLiteral("feedback"));
        ASSERT_NE(delegate.feedbackFlow(), nullptr);
        EXPECT_EQ(delegate.feedbackFlow()->source(), QStringLiteral("ask"));
        // The mark is set as soon as the form opens from the ask, without any feedback being sent.
        // It stays in the settings, so the later launch makes no ask at all.
        EXPECT_TRUE(prefs.feedbackAskDone());
    }
    AppDelegate later(setup());
    later.start();
    EXPECT_EQ(later.feedbackAsk(), nullptr);
}

// A build names where feedback goes. With neither a web site nor an address nothing asks for it:
// no ask after 36 hours, no menu item, no button in Settings, no form. With an address alone the
// form mails that address.
TEST_F(AppDelegateTest, OnlyABuildThatCanTakeFeedbackAsksForIt)
{
    struct Case {
        const char* what;
        Feedback::Site site;
        bool asks;
    };
    // Both single-channel cases expect the same outcome, so either a web site or an address is
    // enough by itself.
    const Case cases[] = {
        {"neither", {}, false},
        {"an address only", {QString(), QStringLiteral("feedback@example.org")}, true},
        {"a web site only", {QStringLiteral("example.org"), QString()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same settings: an ask shown by one case leaves nothing to the next.
        prefs.setFeedbackAskDone(false);
        prefs.setFirstUsed(QDateTime::currentDateTimeUtc().addDays(-3));
        // Set before setup() is called, since the delegate is built from what setup() returns.
        site = c.site;
        AppDelegate delegate(setup());
        delegate.start();
        EXPECT_EQ(delegate.feedbackAsk() != nullptr, c.asks);
        clock->advance(FeedbackAsk::firstCheckSeconds);
        // Compares two truths: the bubble must appear in the cases that ask and must not in the
        // one that does not.
        EXPECT_EQ(delegate.model()->bubbles().prompt() == FeedbackAsk::bubble(), c.asks);

        bool inMenu = false;
        for (const MenuEntry& entry : MenuContent::general(*delegate.model()))
            inMenu |= entry.title == QStringLiteral("Send Feedback…");
        EXPECT_EQ(inMenu, c.asks);
        delegate.showSettings();
        bool inSettings = false;
        // Visibility is not checked, so a button that was made and then hidden would still be
        // found. Without a way to send feedback it must not exist at all.
        for (const QPushButton* button : delegate.settingsWindow()->findChildren<QPushButton*>())
            inSettings |= button->text() == QStringLiteral("Send Feedback…");
        EXPECT_EQ(inSettings, c.asks);

        delegate.showFeedback(QStringLiteral("menu"));
        // The request is made in every case. Where feedback cannot be sent it must leave no flow
        // behind, hence the null check before the site is read.
        ASSERT_EQ(delegate.feedbackFlow() != nullptr, c.asks);
        if (delegate.feedbackFlow()) {
            EXPECT_EQ(delegate.feedbackFlow()->site(), c.site);
        }
    }
}

TEST_F(AppDelegateTest, UnderTheHarnessNoFeedbackAskStarts)
{
    // The first use is old enough for an ask, so only the scripted flag can be what holds it back.
    prefs.setFirstUsed(QDateTime::currentDateTimeUtc().addDays(-3));
    AppDelegate::Setup scripted = setup();
    scripted.scripted = true;
    AppDelegate delegate(std::move(scripted));
    delegate.start();
    clock->advance(FeedbackAsk::checkEverySeconds);
    EXPECT_EQ(delegate.feedbackAsk(), nullptr);
    EXPECT_NE(delegate.model()->bubbles().prompt(), FeedbackAsk::bubble());
}

TEST_F(AppDelegateTest, AskingForTheSetUpOfALockerThatIsSetUpOpensItInstead)
{
    Paths::makeSupport(root.path());
    // An existing bundle directory is enough for the locker to count as set up and locked. It has
    // to be there before start(), which is when the model comes to be.
    QDir().mkpath(LockerPlaces::bundle(root.path()));
    AppDelegate delegate(setup());
    delegate.start();
    ASSERT_EQ(delegate.model()->locker().state(), Locker::State::locked);
    delegate.showLockerSetup();
    EXPECT_EQ(delegate.setupWindow(), nullptr);
    // Both outcomes are accepted because the test does not fix how far the opening has got: it may
    // still be running, or may already have turned to the recovery key.
    EXPECT_TRUE(delegate.model()->locker().state() == Locker::State::unlocking
                || delegate.recoveryWindow() != nullptr)
        << "the locker opens (or asks for its recovery key, as it has no saved key)";
}

TEST_F(AppDelegateTest, TwoRecoveryRequestsLeaveOneWindowShowingTheSecondReason)
{
    AppDelegate delegate(setup());
    delegate.start();
    delegate.showRecoveryEntry(QStringLiteral("First reason."));
    // Held in a QPointer, as the second request is expected to delete this window.
    QPointer<QWidget> first = delegate.recoveryWindow();
    delegate.showRecoveryEntry(QStringLiteral("Second reason."));
    // Runs the deferred deletion now, so the first window is gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the first window is closed and let go";
    QWidget* second = delegate.recoveryWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    bool shown = false;
    for (const QLabel* label : second->findChildren<QLabel*>())
        shown = shown || label->text() == QStringLiteral("Second reason.");
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

TEST_F(AppDelegateTest, TheApplicationsOwnQuitGoesThroughTheDelegate)
{
    AppDelegate::Setup watching = setup();
    // Has the delegate look out for the application's own quit event, which this test sends in
    // place of calling requestQuit().
    watching.watchSystem = true;
    AppDelegate delegate(std::move(watching));
    delegate.start();
    QEvent quit(QEvent::Quit);
    // sendEvent() delivers before it returns, so the results can be checked at once.
    QCoreApplication::sendEvent(qApp, &quit); // what QCoreApplication::quit() sends, as the menu's item does
    EXPECT_TRUE(delegate.isQuitting());
    EXPECT_EQ(terminated, 1);
}

TEST_F(AppDelegateTest, TheCabinetAndTheTrayUseTheDesktopPiecesTheyAreHanded)
{
    RecordingWorkspace workspace;
    // A connection name that was never opened gives a disconnected bus, so the real desktop's
    // style cannot interfere and the only change is the one emitted below.
    ColorScheme scheme(QDBusConnection(QStringLiteral("no bus")));
    AppDelegate::Setup handed = setup();
    // The delegate receives plain pointers to objects on this test's stack. They are declared
    // before it and therefore outlive it.
    handed.workspace = &workspace;
    handed.colorScheme = &scheme;
    AppDelegate delegate(std::move(handed));
    delegate.start();

    EXPECT_EQ(&delegate.model()->workspace(), &workspace);
    // The handler is called as the menu would call it, and the recording workspace notes the
    // address instead of opening anything.
    for (const MenuEntry& entry : MenuContent::general(*delegate.model())) {
        if (entry.title == QStringLiteral("Open Tavelin Folder"))
            entry.handler();
    }
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(Paths::tavelinFolder(root.path()))});

    ASSERT_TRUE(delegate.menuBar());
    Q_EMIT scheme.changed(true);
    // Equal cache keys mean the tray holds the very icon that StatusIcon gives for true, which is
    // firmer than comparing pixels.
    EXPECT_EQ(delegate.menuBar()->trayIcon().icon().cacheKey(), StatusIcon::icon(true).cacheKey());
}

TEST_F(AppDelegateTest, TheMenusQuitIsTheDelegatesQuit)
{
    AppDelegate delegate(setup());
    delegate.start();
    // The entry is found by its title. If it were missing no handler would run, and both checks
    // below would fail.
    for (const MenuEntry& entry : MenuContent::general(*delegate.model())) {
        if (entry.title == QStringLiteral("Quit Tavelin"))
            entry.handler();
    }
    EXPECT_TRUE(delegate.isQuitting());
    EXPECT_EQ(terminated, 1);
}

} // namespace
