/*
 * Drags the tour's sample paper with a real pointer on an X server and checks where it ends up.
 * xdotool moves the pointer from a separate process while this one keeps its event loop turning,
 * and a timer meanwhile samples the owner of the drag and drop selection. One fixture shows the
 * stage alone, the other shows it beside the real cabinet. The stage has to be exposed before a
 * drag starts, and the watch has to exist before it too.
 */
#include "onboarding/WelcomeStage.h"

#include "DesktopFixture.h"
#include "FifoGuard.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetModel.h"
#include "onboarding/StageView.h"
#include "onboarding/WelcomeFlow.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <sys/stat.h>

namespace {

// The pointer presses the sample paper, carries it in steps to `to` (a screen point) and lets go there.
bool dragPaper(const QWidget& stage, QPoint to)
{
    // The press lands on the paper's resting place, so the paper must be at home when this is
    // called.
    const QPoint from = stage.mapToGlobal(StageView::paperHome.toPoint());
    const auto at = [](QPoint p) { return QStringLiteral("mousemove %1 %2").arg(p.x()).arg(p.y()); };
    QStringList script{at(from), QStringLiteral("sleep 0.3"), QStringLiteral("mousedown 1"), QStringLiteral("sleep 0.15")};
    // Multiplying before dividing makes the last step land exactly on the target. From (300, 300)
    // to (500, 200) the stops are (350, 275), (400, 250), (450, 225) and (500, 200).
    for (int step = 1; step <= 4; ++step)
        script << at(from + (to - from) * step / 4) << QStringLiteral("sleep 0.15");
    script << QStringLiteral("sleep 0.3") << QStringLiteral("mouseup 1");
    QProcess xdotool;
    // Joining and splitting again turns entries such as "mousemove 10 20" into one argument per
    // word, as xdotool expects. The sleeps add up to 0.3 + 0.15 + 4 × 0.15 + 0.3 = 1.35 seconds,
    // far below the limit of 20.
    xdotool.start(QStringLiteral("xdotool"), script.join(QLatin1Char(' ')).split(QLatin1Char(' ')));
    // A drag's own event loop would turn while the pointer moves.
    const bool ended = QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000);
    // A timeout, a crash or a non-zero exit code gives false, so callers assert on the result
    // before they judge the paper.
    return ended && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Watches, every few milliseconds, whether anyone owns the selection a system drag and drop
// starts with; a nested event loop of a drag keeps the watch going.
class DragSelectionWatch {
public:
    DragSelectionWatch()
        : connection_(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
    {
        const char name[] = "XdndSelection";
        // The length leaves out the closing zero byte: 14 - 1 = 13. The 0 before it asks the
        // server to create the atom if it does not exist yet, so the watch works before any drag
        // has taken place.
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        atom_ = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(5);
        // Looks once at once, so an owner that is already there counts as well.
        look();
    }
    bool everOwned() const { return owned_; }

private:
    void look()
    {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atom_), nullptr);
        // Once set, this stays set, even after the owner lets go. A failed reply changes nothing.
        owned_ = owned_ || (reply && reply->owner != XCB_NONE);
        // xcb hands over replies allocated with malloc, and the caller has to free them.
        std::free(reply);
    }

    xcb_connection_t* connection_;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    QTimer timer_;
    bool owned_ = false;
};

class WelcomeStageX11Test : public ::testing::Test {
protected:
    WelcomeStageX11Test()
    {
        flow.demo().setReduceMotion([] { return false; });
        flow.go(WelcomeFlow::Step::putAway);
        stage.setScheme(WelcomeColors::Scheme::light);
        stage.move(200, 150);
        stage.show();
    }

    // The flow takes the settings and this clock, and the stage takes the flow, so the order of
    // these members matters.
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>(1000);
    Prefs prefs;
    WelcomeFlow flow{prefs, false, false, true, Paths::Root(QStringLiteral("/nonexistent/stage-root")), clock};
    WelcomeStage stage{flow};
};

TEST_F(WelcomeStageX11Test, ThePaperLetGoOverTheDoorsGoesIn)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    const DragSelectionWatch watch;
    ASSERT_TRUE(dragPaper(stage, stage.mapToGlobal(StageView::dropRect(StageLayout::putAway()).center().toPoint())));
    // The release may still be waiting in the event queue when xdotool has exited, so the result
    // is awaited instead of read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow.putAway(); }, 5000));
    EXPECT_TRUE(flow.swallowed());
    ASSERT_TRUE(flow.demo().bubbles().message());
    EXPECT_TRUE(flow.demo().bubbles().message()->text.startsWith(QStringLiteral("Put away in ")));
    EXPECT_FALSE(watch.everOwned()) << "no drag of the system: no other application was offered the sample";
}

TEST_F(WelcomeStageX11Test, ThePaperLetGoBesideTheCabinetSpringsBack)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    // Has to be in place before the drag. A null offset alone would also hold if the paper had
    // never moved; two or more changes show that it went out and came back.
    QSignalSpy offsets(&flow, &WelcomeFlow::dragOffsetChanged);
    ASSERT_TRUE(dragPaper(stage, stage.mapToGlobal(QPoint(360, 120))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return offsets.count() >= 2 && flow.dragOffset().isNull(); }, 5000))
        << "carried, then back home";
    EXPECT_FALSE(flow.putAway());
    EXPECT_FALSE(flow.swallowed());
}

// The tour beside the real cabinet on the desktop, and a FIFO planted where the tour's sample paper
// would be: carrying the sample over the cabinet and letting go there files nothing and never
// touches the planted path. Runs with a /tmp of its own (see CMakeLists.txt).
class SampleBesideTheCabinetTest : public DesktopFixture {
protected:
    SampleBesideTheCabinetTest()
        : DesktopFixture(true)
    {
        flow.demo().setReduceMotion([] { return false; });
        flow.go(WelcomeFlow::Step::putAway);
        stage.setScheme(WelcomeColors::Scheme::light);
        stage.move(100, 100);
        stage.show();
    }

    std::shared_ptr<ManualModelClock> tourClock = std::make_shared<ManualModelClock>(1000);
    Prefs tourPrefs;
    WelcomeFlow flow{tourPrefs, false, false, true, Paths::Root(QStringLiteral("/nonexistent/stage-root")), tourClock};
    WelcomeStage stage{flow};
};

TEST_F(SampleBesideTheCabinetTest, LetGoOverTheRealCabinetTheSampleIsNeitherReadNorFiled)
{
    // Comes before the watch is built, because the watch uses the X11 native interface, which
    // other platforms do not provide.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under scripts/test-session --x11";
    const QString planted = WelcomeFlow::previewFolder + QStringLiteral("/") + WelcomeFlow::sampleName;
    ASSERT_TRUE(QDir().mkpath(WelcomeFlow::previewFolder));
    const FifoGuard fifo(planted);
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel()));
    const QPoint doors = panel().mapToGlobal(panelPoint(pointOf(Hit::of(Hit::Kind::door))).toPoint());
    ASSERT_FALSE(stage.frameGeometry().contains(doors)) << "the cabinet lies beside the tour";
    // Hidden entries are listed too, so even a dotfile left among the papers would show up in the
    // comparison.
    const QStringList before = QDir(papers()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const DragSelectionWatch watch;
    ASSERT_TRUE(dragPaper(stage, doors));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a late
    // drag or filing time to show itself.
    QTest::qWait(500);

    EXPECT_FALSE(watch.everOwned()) << "no drag of the system was offered";
    EXPECT_FALSE(model->drops().target()) << "the real cabinet never saw the sample";
    EXPECT_EQ(QDir(papers()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before) << "nothing filed";
    struct stat info {};
    // stat() reads the entry's type without opening the FIFO, so this check cannot itself count as
    // someone opening it.
    ASSERT_EQ(::stat(QFile::encodeName(planted).constData(), &info), 0) << "the planted FIFO stays where it was";
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(fifo.rescues(), 0) << "nobody opened it";
    EXPECT_FALSE(flow.putAway()) << "let go outside the tour's doors: back to its place";
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow.dragOffset().isNull(); }, 5000));
    // The FIFO goes first, since rmdir removes only an empty folder.
    QFile::remove(planted);
    QDir().rmdir(WelcomeFlow::previewFolder);
}

} // namespace
