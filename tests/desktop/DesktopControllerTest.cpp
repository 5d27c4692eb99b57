#include "DesktopFixture.h"

#include "draw/Animator.h"

#include <QAbstractEventDispatcher>
#include <QEnterEvent>
#include <QTest>

namespace {

using Kind = Hit::Kind;

class DesktopControllerTest : public DesktopFixture {
protected:
    // The pointer moved over the panel with no button held, as the window system reports it.
    void hover(QPointF design)
    {
        const QPointF local = panelPoint(design);
        QMouseEvent move(QEvent::MouseMove, local, panel().mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&interaction(), &move);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&interaction(), &event);
    }
    // The whole pixels the window system is given for a rectangle of panel points.
    static QRect pixels(double x, double y, double w, double h) { return QRectF(x, y, w, h).toAlignedRect(); }
};

TEST_F(DesktopControllerTest, ARaiseLastsTwelveSeconds)
{
    controller->raise();
    EXPECT_TRUE(controller->isRaised());
    EXPECT_TRUE(windowing->raised);

    clock->advance(11.9);
    EXPECT_TRUE(controller->isRaised());
    controller->raise();
    clock->advance(11.9);
    EXPECT_TRUE(controller->isRaised()) << "a second raise starts the 12 s again";
    clock->advance(0.1);
    EXPECT_FALSE(controller->isRaised());
    EXPECT_FALSE(windowing->raised);
    EXPECT_FALSE(controller->loweringPending());
}

TEST_F(DesktopControllerTest, APointerThatVisitedAndLeftLowersAfterASecondAndAHalf)
{
    const QPointF door = pointOf(Hit::of(Kind::door));
    controller->raise();

    hover(door);
    EXPECT_TRUE(controller->pointerVisitedWhileRaised());
    EXPECT_FALSE(controller->loweringPending()) << "no lowering while the pointer is inside";
    clock->advance(30);
    EXPECT_TRUE(controller->isRaised());

    leave();
    clock->advance(1.4);
    hover(door);
    clock->advance(5);
    EXPECT_TRUE(controller->isRaised()) << "coming back within 1.5 s keeps it raised";

    leave();
    clock->advance(1.5);
    EXPECT_FALSE(controller->isRaised());
}

TEST_F(DesktopControllerTest, APressDraggedOutOfThePanelDoesNotLowerIt)
{
    const QPointF door = pointOf(Hit::of(Kind::door));
    controller->raise();
    hover(door);
    propagated(QEvent::MouseButtonPress, door);
    ASSERT_TRUE(interaction().isTracking());

    // Held and dragged far outside: the window system keeps sending the moves to the panel.
    const QPointF outside = panelPoint(door) + QPointF(2000, 0);
    QMouseEvent move(QEvent::MouseMove, outside, panel().mapToGlobal(outside), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&interaction(), &move);

    EXPECT_FALSE(controller->loweringPending());
    EXPECT_FALSE(model->pointer().isOver());
}

TEST_F(DesktopControllerTest, ThePointerReachesTheModelInDesignPoints)
{
    hover(pointOf(Hit::of(Kind::door)));
    EXPECT_TRUE(model->pointer().isOver());
    leave();
    EXPECT_FALSE(model->pointer().isOver());
}

TEST_F(DesktopControllerTest, WhileAnyMenuIsOpenThePointerIsLeftAlone)
{
    const QPointF door = pointOf(Hit::of(Kind::door));
    controller->menuTracking(false);
    controller->menuTracking(true);
    controller->menuTracking(true);
    controller->menuTracking(false);
    hover(door);
    EXPECT_FALSE(model->pointer().isOver()) << "one of two menus is still open";

    controller->menuTracking(false);
    hover(door);
    EXPECT_TRUE(model->pointer().isOver()) << "an end without a begin left the count at 0";
}

TEST_F(DesktopControllerTest, ThePanelFollowsTheDesktopsStyle)
{
    QPalette dark = content().palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    content().setPalette(dark);
    EXPECT_TRUE(content().systemDark());
    dark.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
    content().setPalette(dark);
    EXPECT_FALSE(content().systemDark());
}

TEST_F(DesktopControllerTest, ThePanelTakesThePointerOverTheCabinetAndABubbleWithButtons)
{
    const struct {
        const char* name;
        CabinetSize size;
        DoorState doors;
        std::optional<Bubble> bubble;
        QList<QRect> region;
    } cases[] = {
        {"closed, medium", CabinetSize::medium, DoorState::closed, std::nullopt,
         {pixels(118 * 0.65, 84 + 14 * 0.65, 324 * 0.65, 614 * 0.65)}},
        {"ajar", CabinetSize::medium, DoorState::peek, std::nullopt,
         {pixels(118 * 0.65, 84 + 14 * 0.65, 324 * 0.65, 614 * 0.65)}},
        {"open, medium", CabinetSize::medium, DoorState::open, std::nullopt,
         {pixels(14 * 0.65, 84 + 14 * 0.65, 532 * 0.65, 614 * 0.65)}},
        {"open, large", CabinetSize::large, DoorState::open, std::nullopt,
         {pixels(14 * 0.8, 84 + 14 * 0.8, 532 * 0.8, 614 * 0.8)}},
        {"a bubble without buttons", CabinetSize::small, DoorState::closed, Bubble::make("Saved."),
         {pixels(59, 91, 162, 307)}},
        {"a bubble with buttons", CabinetSize::small, DoorState::closed,
         Bubble::make("Set up the locker?", {{"yes", "Yes", true}}), {pixels(59, 91, 162, 307), pixels(0, 0, 280, 90)}},
    };
    for (const auto& c : cases) {
        prefs.setSize(c.size);
        QCoreApplication::processEvents();
        model->bubbles().setPrompt(c.bubble);
        model->doors().setState(c.doors);
        EXPECT_EQ(windowing->region, c.region) << c.name;
    }
}

TEST_F(DesktopControllerTest, ASizeChangeKeepsTheBottomEdgeAndTheCentre)
{
    const QRect medium = panel().geometry();
    ASSERT_EQ(medium.size(), QSize(364, 507));

    prefs.setSize(CabinetSize::large);
    ASSERT_TRUE(eventually([&] { return panel().width() == 448; }));

    const QRect large = panel().geometry();
    EXPECT_EQ(large.size(), QSize(448, 604));
    EXPECT_EQ(large.bottom(), medium.bottom());
    EXPECT_EQ(large.left(), medium.left() + 182 - 224) << "grows equally to both sides";
    EXPECT_EQ(prefs.lastDisplay(), Placement::key(ScreenInfo::all().first())) << "the new place is stored";
}

TEST_F(DesktopControllerTest, ASizeChangeAtTheScreensEdgeKeepsTheCabinetOnScreen)
{
    // Medium pulled as far left as it may stand: its centre 170 s = 110.5 right of the edge.
    const ScreenInfo screen = ScreenInfo::all().first();
    prefs.setPlacements({{Placement::key(screen), {-500, 100}}});
    controller->place();
    const QRectF medium(panel().geometry());
    ASSERT_LT(medium.center().x(), screen.available.left() + 136);

    prefs.setSize(CabinetSize::large);
    ASSERT_TRUE(eventually([&] { return panel().width() == 448; }));

    const QRectF large(panel().geometry());
    EXPECT_EQ(large.center().x(), screen.available.left() + 136) << "170 s of the cabinet stay on each side";
    EXPECT_EQ(large.bottom(), medium.bottom());
}

TEST_F(DesktopControllerTest, AtRestNothingTicks)
{
    QCoreApplication::processEvents();
    ASSERT_EQ(model->doors().state(), DoorState::closed);

    EXPECT_FALSE(controller->animator().isRunning());
    EXPECT_FALSE(controller->loweringPending());
    EXPECT_EQ(clock->pending(), 0);
    QList<QObject*> objects{controller.get(), &controller->animator(), &panel()};
    objects += controller->findChildren<QObject*>();
    objects += panel().findChildren<QObject*>();
    for (QObject* object : objects)
        EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty())
            << object->metaObject()->className();

    // After a raise has ended, the same.
    controller->raise();
    clock->advance(12);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock->pending(), 0);
    EXPECT_FALSE(controller->loweringPending());
}

TEST_F(DesktopControllerTest, WithoutACompositorThePanelShowsOnlyWhatItDrawsUntilOneStarts)
{
    controller = std::make_unique<DesktopController>(*model, std::make_unique<RecordingWindowing>(windowing, false));
    controller->show();
    const auto covers = [&](QPointF design) {
        const QPoint at = panelPoint(design).toPoint();
        return windowing->shown && std::any_of(windowing->shown->begin(), windowing->shown->end(),
                                               [&](const QRect& rect) { return rect.contains(at); });
    };
    const QPointF onTheCabinet(280, 300), beside(60, 300), aboveIt(280, -60);
    content().grab();
    ASSERT_TRUE(windowing->shown) << "cut to what is drawn";
    EXPECT_TRUE(covers(onTheCabinet));
    EXPECT_FALSE(covers(beside));
    EXPECT_FALSE(covers(aboveIt));

    model->doors().setState(DoorState::open);
    ASSERT_TRUE(eventually([&] {
        clock->advance(0.1);
        content().grab();
        return covers(beside);
    })) << "the open left door shows";
    const auto inTheBand = [&] {
        return std::any_of(windowing->shown->begin(), windowing->shown->end(), [](const QRect& rect) { return rect.top() < 84; });
    };
    EXPECT_FALSE(inTheBand()) << "nothing drawn in the bubble band";
    model->bubbles().setPrompt(Bubble::make("Saved."));
    EXPECT_TRUE(eventually([&] {
        clock->advance(0.1);
        content().grab();
        return inTheBand();
    })) << "the bubble shows";
    model->bubbles().setPrompt(std::nullopt);
    ASSERT_TRUE(eventually([&] {
        clock->advance(0.1);
        content().grab();
        return !inTheBand();
    })) << "and goes";
    const QList<QRect> open = *windowing->shown;
    windowing->shown.reset();
    content().grab();
    EXPECT_FALSE(windowing->shown) << "a frame that draws the same region asks nothing of the window system";

    windowing->shown = open;
    windowing->compositorChanged(true);
    EXPECT_FALSE(windowing->shown) << "a compositor blends the whole window";
    content().grab();
    EXPECT_FALSE(windowing->shown);

    windowing->compositorChanged(false);
    content().grab();
    EXPECT_EQ(windowing->shown, open) << "cut again once it stops";
}

TEST_F(DesktopControllerTest, ThePanelIsPreparedOnceBeforeItShows)
{
    EXPECT_EQ(windowing->prepared, 1);
    EXPECT_TRUE(panel().isVisible());
    controller->show();
    EXPECT_EQ(windowing->prepared, 1);
}

} // namespace

namespace {

// Counts the pictures the panel's content draws.
class PictureCount final : public QObject {
public:
    explicit PictureCount(QWidget& widget) { widget.installEventFilter(this); }
    int pictures = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++pictures;
        return false;
    }
};

// Delivers every picture asked for so far.
void drawWhatIsAsked()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(DesktopControllerTest, OnlyAChangeThatDrawsSomethingNewDrawsThePanelAndThenOnce)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        int pictures;
    };
    const Case cases[] = {
        {"a setting the cabinet does not show", [&] { prefs.setFeedbackAskDone(true); }, 0},
        {"the locker's idle limit", [&] { prefs.setLockerIdleMinutes(30); }, 0},
        {"the note on the door", [&] { prefs.setNote(QStringLiteral("Call the bank")); }, 1},
        {"a new paper read from the folder", [&] { addPaper(QStringLiteral("Lease.pdf")); reload(); }, 1},
        {"the same papers read again", [&] { reload(); }, 0},
        {"a message said", [&] { model->say(QStringLiteral("Saved 1 paper."), 4); }, 1},
        {"the message gone", [&] { clock->advance(5); }, 1},
        {"the locker set up and locked", [&] { locker().setPreviewState(Locker::State::locked); }, 1},
        {"the plant wobbles and sways, in one step", [&] { model->plant().setWobbleCount(1); }, 1},
    };
    PictureCount count(content());
    drawWhatIsAsked();
    ASSERT_FALSE(controller->animator().isRunning());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // What the case before set moving comes to rest first: the animator's frames come on a
        // real timer, and one landing inside a case would be counted as the case's.
        clock->advance(1);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            drawWhatIsAsked();
            return !controller->animator().isRunning();
        }));
        count.pictures = 0;
        c.apply();
        drawWhatIsAsked();
        drawWhatIsAsked();
        EXPECT_EQ(count.pictures, c.pictures);
    }
}

// A change is copied from the model into one frame, and the picture it asks for draws that one:
// the motion setting, which the model is asked for once in each frame taken, is asked once.
TEST_F(DesktopControllerTest, AChangeTakesOneFrameAndThePictureDrawsIt)
{
    const QImage before = content().grab().toImage();
    int taken = 0;
    model->setReduceMotion([&taken] {
        ++taken;
        return false;
    });
    prefs.setFinish(Finish::slate);
    const QImage after = content().grab().toImage();
    EXPECT_EQ(taken, 1) << "frames taken for the change and its picture";
    EXPECT_NE(after, before) << "the picture shows the change";
}

// While something moves, each frame later in time is drawn, and a frame at the same time is not.
TEST_F(DesktopControllerTest, WhileTheDoorsSwingEachLaterFrameIsDrawnOnce)
{
    PictureCount count(content());
    drawWhatIsAsked();
    model->doors().setState(DoorState::open);
    drawWhatIsAsked();
    ASSERT_TRUE(controller->animator().isRunning());
    for (const double step : {0.0, 0.016, 0.0, 0.05}) {
        SCOPED_TRACE(step);
        count.pictures = 0;
        clock->advance(step);
        controller->animator().tick();
        drawWhatIsAsked();
        EXPECT_EQ(count.pictures, step > 0 ? 1 : 0);
    }
}

// How the store read its folder reaches the cards on the panel: papers read by an animated
// reload pop in, papers read by a plain one stand at once.
TEST_F(DesktopControllerTest, OnlyPapersOfAnAnimatedReadingPopIn)
{
    model->openDoors();
    content().grab();
    clock->advance(10);
    content().grab();
    controller->animator().tick();
    ASSERT_FALSE(controller->animator().isRunning()) << "the doors and the plant have come to rest";

    addPaper(QStringLiteral("Lease.pdf"));
    finish(shelf().reload(true));
    content().grab();
    EXPECT_TRUE(controller->animator().isRunning()) << "the new card pops in";
    clock->advance(5);
    content().grab();
    controller->animator().tick();
    ASSERT_FALSE(controller->animator().isRunning());

    addPaper(QStringLiteral("Receipt.pdf"));
    finish(shelf().reload(false));
    const QImage first = content().grab().toImage();
    EXPECT_FALSE(controller->animator().isRunning()) << "nothing moves";
    clock->advance(5);
    EXPECT_EQ(content().grab().toImage(), first) << "the new card stands in its place from the first picture";
}
