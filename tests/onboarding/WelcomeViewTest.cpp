/*
 * Drives the welcome window through its buttons, key presses and flow steps, and checks what the
 * pages show and what reaches the flow and the stored settings. The fixture's constructor has
 * already shown a first-run window when a test body starts, and make() swaps in a new flow and
 * window for other starting states. Widgets are looked up by text, accessible name or type in the
 * window as it stands, so a pointer kept from one page should not be used after a step change or
 * make(). How the tour ended is collected in a list by the flow's finish callback.
 */
#include "onboarding/WelcomeView.h"

#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/PlantMotion.h"
#include "draw/Animator.h"
#include "onboarding/Page.h"
#include "onboarding/StageLayout.h"
#include "onboarding/StageView.h"
#include "onboarding/WelcomeFlow.h"
#include "onboarding/WelcomeStage.h"
#include "platform/model/ManualClock.h"
#include "platform/model/ManualModelClock.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "settings/Prefs.h"

#include "ScopedEnv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Step = WelcomeFlow::Step;

// The tour's window on the offscreen platform, over a flow of its own; time is moved by hand.
class WelcomeViewTest : public ::testing::Test {
protected:
    // The body runs after the members below are initialised, so make() can already use the home
    // folder, the settings and both clocks.
    WelcomeViewTest() { make(); }

    // Builds a new flow and window but keeps the settings, the clocks and the recorded endings, so
    // a second call within a test adds to what the first one left.
    void make(bool replay = false, bool lockerReady = false, bool sealedKey = false)
    {
        // The window was built on a reference to the old flow, so it has to go before the next
        // line replaces that flow.
        view.reset();
        flow = std::make_unique<WelcomeFlow>(prefs, replay, lockerReady, true, Paths::Root(home.path()), modelClock);
        // Records false when the tour is completed with its last button and true when it is left
        // through Skip.
        flow->setOnFinish([this](WelcomeFlow&, bool closedEarly) { endings.append(closedEarly); });
        WelcomeView::Setup setup;
        setup.sealedKey = sealedKey;
        // Reads the fixture's flag when the window asks, not when make() runs.
        setup.reduceMotion = [this] { return reduceMotion; };
        setup.clock = clock;
        view = std::make_unique<WelcomeView>(*flow, setup);
        view->show();
    }

    // The shown button with that text, if any.
    QAbstractButton* button(const QString& text) const
    {
        // A button on a hidden part of the window does not count, and the accessible name is
        // matched too, so a button can be found without that text on its face. With several
        // matches the first child found wins.
        for (QAbstractButton* found : view->findChildren<QAbstractButton*>()) {
            if (found->isVisibleTo(view.get()) && (found->text() == text || found->accessibleName() == text))
                return found;
        }
        return nullptr;
    }

    // Collects the non-empty labels of the current page only. Visibility is not looked at, so a
    // test that expects a text to be absent also fails on a hidden label that carries it.
    QStringList texts() const
    {
        QStringList all;
        for (const QLabel* label : view->page()->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                all.append(label->text());
        }
        return all;
    }

    // Gives the page indicator's accessible name, such as "Page 2 of 5", or an empty string when
    // no widget's name starts that way.
    QString dots() const
    {
        for (const QWidget* widget : view->findChildren<QWidget*>()) {
            if (widget->accessibleName().startsWith(QStringLiteral("Page ")))
                return widget->accessibleName();
        }
        return {};
    }

    void press(Qt::Key key) { QTest::keyClick(view.get(), key); }

    // Members are built from here downwards and destroyed in reverse. The folder must precede the
    // HOME override that reads its path, and the flow must precede the window that refers to it.
    QTemporaryDir home;
    ScopedEnv homeEnv{"HOME", home.path().toUtf8()};
    // Shared with the settings object so that a test can open a second Prefs on the same store and
    // see what was really written.
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    Prefs prefs{store};
    std::shared_ptr<ManualModelClock> modelClock = std::make_shared<ManualModelClock>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    bool reduceMotion = false;
    QList<bool> endings;
    std::unique_ptr<WelcomeFlow> flow;
    std::unique_ptr<WelcomeView> view;
};

TEST_F(WelcomeViewTest, EachPageHasItsTitleDotsAndButtons)
{
    struct Row {
        Step step;
        const char* title;
        const char* dots;
        bool skip;
        bool back;
        const char* primary;
    };
    const QList<Row> rows{
        {Step::meet, "Meet your tavelin", "Page 1 of 5", true, false, "Get Started"},
        {Step::putAway, "Drop anything on it", "Page 2 of 5", true, true, "Continue"},
        {Step::takeOut, "Take it out when a form asks", "Page 3 of 5", true, true, "Continue"},
        {Step::locker, "A locker for the papers that matter", "Page 4 of 5", true, true, "Continue"},
        {Step::yours, "Make it yours", "Page 5 of 5", false, true, "Start Using Tavelin"},
    };
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Welcome to Tavelin"));
    EXPECT_EQ(view->size(), QSize(820, 520));
    // The stage keeps 16 pixels above and below (16 + 488 + 16 = 520) and ends at x = 420, which
    // leaves 400 for the column whose title is 328 wide.
    EXPECT_EQ(view->stage()->geometry(), QRect(16, 16, 404, 488));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        flow->go(row.step);
        EXPECT_EQ(view->page()->findChild<QLabel*>(QStringLiteral("title"))->text(), QString::fromUtf8(row.title));
        EXPECT_EQ(dots(), QString::fromUtf8(row.dots));
        EXPECT_EQ(button(QStringLiteral("Skip")) != nullptr, row.skip);
        EXPECT_EQ(button(QStringLiteral("Back")) != nullptr, row.back);
        EXPECT_TRUE(button(QString::fromUtf8(row.primary)));
        EXPECT_EQ(view->page()->findChild<QLabel*>(QStringLiteral("title"))->width(), 328) << "texts wrap at the column's width";
    }
}

TEST_F(WelcomeViewTest, ReturnGoesOnEscapeSkipsBackGoesBack)
{
    EXPECT_EQ(modelClock->pending(), 2) << "shown: the meet page is staged";
    press(Qt::Key_Return);
    EXPECT_EQ(flow->step(), Step::putAway);
    button(QStringLiteral("Back"))->click();
    EXPECT_EQ(flow->step(), Step::meet);
    // From the first page four presses pass through putAway, takeOut and locker and land on yours.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Return);
    EXPECT_EQ(flow->step(), Step::yours);
    press(Qt::Key_Escape);
    EXPECT_TRUE(endings.isEmpty()) << "no Skip on the last page";
    press(Qt::Key_Return);
    EXPECT_EQ(endings, QList<bool>{false});

    // The first flow has finished, so Escape is tried on a new one. The list still holds the
    // earlier false, hence two entries below.
    make();
    press(Qt::Key_Escape);
    EXPECT_EQ(endings, (QList<bool>{false, true}));
}

TEST_F(WelcomeViewTest, AReplayNeverSkipsAndEndsWithDone)
{
    make(true);
    // The loop leaves the flow on the last entry of steps, and that is the page where Done is then
    // looked for.
    for (Step step : WelcomeFlow::steps) {
        flow->go(step);
        EXPECT_FALSE(button(QStringLiteral("Skip")));
    }
    ASSERT_TRUE(button(QStringLiteral("Done")));
    button(QStringLiteral("Done"))->click();
    EXPECT_EQ(endings, QList<bool>{false});
}

TEST_F(WelcomeViewTest, ThePutAwayPageTriesThenConfirms)
{
    flow->go(Step::putAway);
    EXPECT_TRUE(texts().contains(QStringLiteral(
        "Files, screenshots, photos, a bit of text, a link: drop them on the tavelin and they’re put away in ~/Tavelin, "
        "an ordinary folder you can open in your file manager.")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Try it: drag the paper onto the tavelin.")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Hold Ctrl to leave the original where it is.")));

    button(QStringLiteral("Or put it away for me"))->click();
    // This is a query: it reports whether the paper has gone in, and does not put it there.
    EXPECT_TRUE(flow->putAway());
    const QString done = QStringLiteral("Put away. It peeks out of the doors until you next open them.");
    EXPECT_TRUE(texts().contains(done));
    EXPECT_FALSE(button(QStringLiteral("Or put it away for me")));

    flow->go(Step::takeOut);
    flow->go(Step::putAway);
    EXPECT_TRUE(texts().contains(done)) << "still done when back";
}

TEST_F(WelcomeViewTest, DraggingThePaperOntoTheCabinetPutsItAway)
{
    flow->go(Step::putAway);
    const QPointF doors = StageView::dropRect(StageLayout::putAway()).center();
    // Hands the stage a drag directly, without mouse events: first the pointer's place over the
    // doors with the paper's offset, then the release at the same point.
    view->stage()->dragChanged(doors, {-170, -40});
    view->stage()->dragEnded(doors);
    EXPECT_TRUE(flow->putAway());
    EXPECT_TRUE(texts().contains(QStringLiteral("Put away. It peeks out of the doors until you next open them.")));
}

TEST_F(WelcomeViewTest, TheLockerPageFitsTheLocker)
{
    const QString shorter = QStringLiteral(
        "Passport and ID scans, certificates. The locker is encrypted and opens with your password. It locks itself when "
        "the doors close or you step away.");
    const QString note = QStringLiteral(
        "It takes a minute: Tavelin makes the locker and shows you a recovery key to keep somewhere safe. You can also do "
        "it later from Tavelin's menu (its tray icon, or a right click on the cabinet).");
    flow->go(Step::locker);
    EXPECT_TRUE(texts().contains(shorter));
    EXPECT_TRUE(texts().contains(note));
    QCheckBox* wants = view->page()->findChild<QCheckBox*>();
    ASSERT_TRUE(wants);
    EXPECT_EQ(wants->text(), QStringLiteral("Set up my locker after this"));
    wants->click();
    EXPECT_TRUE(flow->wantsLocker());
    // The link is checked both ways: the click above changed the flow, and this change in the flow
    // has to clear the box.
    flow->setWantsLocker(false);
    EXPECT_FALSE(wants->isChecked()) << "follows the flow";

    // Not a replay, with the locker ready and its key sealed. This destroys the first window, so
    // the check box pointer from above is dead from here on.
    make(false, true, true);
    flow->go(Step::locker);
    EXPECT_TRUE(texts().contains(QStringLiteral(
        "Passport and ID scans, certificates. The locker is encrypted, its key is kept in your keyring, and it opens "
        "with your password. It locks itself when the doors close or you step away.")));
    EXPECT_TRUE(texts().contains(QStringLiteral("Your locker is set up.")));
    EXPECT_FALSE(texts().contains(note));
    EXPECT_FALSE(view->page()->findChild<QCheckBox*>());
}

TEST_F(WelcomeViewTest, TheLastPageWritesTheRealSettings)
{
    flow->go(Step::yours);
    QCheckBox* login = view->page()->findChild<QCheckBox*>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->text(), QStringLiteral("Open Tavelin when you log in"));
    EXPECT_TRUE(login->isChecked());
    login->click();
    EXPECT_FALSE(flow->openAtLogin());

    QAbstractButton* cream = button(QStringLiteral("Cream finish"));
    ASSERT_TRUE(cream);
    cream->click();
    // A new Prefs on the same store shows that the click was written through, not just held in the
    // fixture's own object.
    EXPECT_EQ(Prefs(store).finish(), Finish::cream) << "stored at once";
    EXPECT_EQ(flow->demoPrefs().finish(), Finish::cream);
    EXPECT_TRUE(cream->isChecked());
    // Pairs with the count of 1 after the plant is changed below: together they show that only the
    // second choice moved it.
    EXPECT_EQ(flow->demo().plant().wobbleCount(), 0) << "a finish does not wobble the plant";

    QAbstractButton* none = button(QStringLiteral("No plant"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->accessibleName(), QStringLiteral("No plant"));
    none->click();
    EXPECT_EQ(Prefs(store).plant(), PlantKind::none);
    EXPECT_TRUE(none->isChecked());
    EXPECT_EQ(flow->demo().plant().wobbleCount(), 1);

    // Changes the setting from outside the page. The page's selection has to move to slate while
    // the demo's separate settings stay at cream.
    prefs.setFinish(Finish::slate);
    EXPECT_FALSE(cream->isChecked()) << "the selection follows the settings";
    EXPECT_TRUE(button(QStringLiteral("Slate finish"))->isChecked());
    EXPECT_EQ(flow->demoPrefs().finish(), Finish::cream) << "the demo keeps its copy";
    EXPECT_TRUE(texts().contains(QStringLiteral("Tavelin’s menu is in its tray icon, or a right click on the cabinet.")));
}

TEST_F(WelcomeViewTest, PagesSlideInUnlessMotionIsReduced)
{
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        reduceMotion = reduce;
        make();
        flow->go(Step::putAway);
        Page* page = view->page();
        // With motion the page starts 14 pixels to the right; with reduced motion it starts in
        // place. The fade from zero opacity happens in both cases.
        EXPECT_EQ(page->x(), reduce ? 0 : 14);
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(page->graphicsEffect());
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->opacity(), 0);
        // Moving the clock alone shows nothing; the tick makes the animator apply the new time.
        // After this one step the slide, the fade and the removal of the old page must all be
        // complete.
        clock->advance(0.25);
        view->animator().tick();
        EXPECT_EQ(page->x(), 0);
        EXPECT_FALSE(page->graphicsEffect()) << "at rest";
        EXPECT_EQ(view->findChildren<Page*>().size(), 1) << "the old page is gone";
    }
}

TEST_F(WelcomeViewTest, TheColoursFollowTheDarkStyle)
{
    struct Row {
        bool dark;
        QRgb paper;
        QRgb ink;
    };
    // The values carry no alpha byte. QColor built from a QRgb ignores alpha and is opaque, so
    // they compare equal to the grabbed pixels.
    for (const Row& row : {Row{false, 0xF4F0E9, 0x1D1915}, Row{true, 0x1F1B17, 0xF1ECE4}}) {
        SCOPED_TRACE(row.dark);
        view->setDark(row.dark);
        const QImage shot = view->grab().toImage();
        // The point lies right of the stage, which ends at x = 420, and above its top at y = 16,
        // so it hits bare background.
        EXPECT_EQ(shot.pixelColor(600, 4), QColor(row.paper)) << "the window's ground";
        const QLabel* title = view->page()->findChild<QLabel*>(QStringLiteral("title"));
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(row.ink));
    }
}

TEST_F(WelcomeViewTest, ClosingTheWindowSaysSo)
{
    int closed = 0;
    // The connection is direct, so the count is up to date as soon as close() returns.
    QObject::connect(view.get(), &WelcomeView::closed, [&closed] { ++closed; });
    view->close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(endings.isEmpty()) << "the owner decides";
}

} // namespace
