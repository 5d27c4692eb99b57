/*
 * Drives the interaction layer of a shown desktop panel with made-up mouse and key events and
 * checks what follows: the model's state, the panel's position, the stored placements, the
 * requests to the shell and the files opened. Most points come from asking the model what it hits,
 * so the tests don't repeat coordinates of the drawing. Papers are put on disk first, then the
 * shelf is reloaded and the doors opened, and only then is a paper's point looked up. The drag
 * tests replace the layer's runDrag hook, so the whole drop happens inside the mouse move that
 * starts the drag.
 */
#include "DesktopFixture.h"

#include "cabinet/views/root/DesktopRootView.h"
#include "desktop/MenuContent.h"
#include "draw/MotionStore.h"
#include "files/Handoff.h"
#include "files/QuickLookController.h"

#include "ScopedEnv.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

using Kind = Hit::Kind;
using Gesture = InteractionView::Gesture;

// The panel is already shown when a test body starts, since the base constructor builds the
// controller.
class InteractionViewTest : public DesktopFixture {
protected:
    // Open doors over papers on the shelves.
    QString openWithPapers(int count)
    {
        // Stays empty for a count of 0; otherwise it ends as the path of "paper 00.pdf".
        QString first;
        for (int i = 0; i < count; ++i) {
            // Padded to two digits so that names sort as their numbers do: "paper 02" before
            // "paper 10".
            const QString path = addPaper(QStringLiteral("paper %1.pdf").arg(i, 2, 10, QLatin1Char('0')));
            if (first.isEmpty())
                first = path;
        }
        // The shelf is read again before a test looks for a point, so that the new papers can be
        // hit.
        reload();
        model->doors().setState(DoorState::open);
        return first;
    }
};

// The limit is the straight distance from the press, and 3 itself is still a click: (1.8, 2.4)
// gives √(3.24 + 5.76) = 3, while (3, 1) gives √10, about 3.16. Checking x or y alone would take
// the last case for a click.
TEST_F(InteractionViewTest, ThreePointsIsAClickBeyondThemThePanelMoves)
{
    // Looked up once: each round closes the doors again, so the point stays on a closed door.
    const QPointF door = pointOf(Hit::of(Kind::door));
    const struct {
        const char* name;
        QPointF by;
        bool clicked;
    } cases[] = {
        {"exactly 3 points", {3, 0}, true},
        {"3 points along a slant", {1.8, 2.4}, true},
        {"3.1 points", {3.1, 0}, false},
        {"3.16 points along a slant", {3, 1}, false},
    };
    for (const auto& c : cases) {
        // The round before may have opened the doors or stored a place. Both are cleared, and the
        // origin is read anew, so that the checks below speak of this round only.
        model->doors().setState(DoorState::closed);
        prefs.setPlacements({});
        const QPoint origin = panel().pos();

        mouse(QEvent::MouseButtonPress, door);
        drag(door, c.by);
        EXPECT_EQ(panel().pos(), origin) << c.name << ": the panel follows only from the next drag event on";
        // Offsets count from the press, not from the last event, so the second drag and the
        // release carry the sum: (3.1, 0) and (20, 10) make (23.1, 10).
        const QPointF end = c.clicked ? c.by : c.by + QPointF(20, 10);
        if (!c.clicked)
            drag(door, end);
        mouse(QEvent::MouseButtonRelease, door, Qt::LeftButton, end);

        EXPECT_EQ(model->doors().isOpen(), c.clicked) << c.name;
        // Rigidly with the pointer, to whole pixels: 23.1 or 23 points to the right, 10 or 11 down.
        EXPECT_EQ(panel().pos(), c.clicked ? origin : origin + (c.by + QPointF(20, 10)).toPoint()) << c.name;
        EXPECT_EQ(prefs.placements().isEmpty(), c.clicked) << c.name << ": a move stores the place, a click does not";
        EXPECT_FALSE(interaction().isTracking()) << c.name;
    }
}

TEST_F(InteractionViewTest, TheOverflowTagNeverMovesThePanelAndReleasingClicksIt)
{
    // Enough papers to overflow the shelves, without which there is no tag to hit and pointOf()
    // fails the test.
    openWithPapers(80);
    const QPointF tag = pointOf(Hit::more(false));
    const QPoint origin = panel().pos();

    mouse(QEvent::MouseButtonPress, tag);
    // Two drags are needed, because a panel that moves does so only from the second one on; after
    // a single drag the position would prove nothing.
    drag(tag, {40, 0});
    drag(tag, {80, 30});
    EXPECT_EQ(interaction().gesture(), Gesture::pressing);
    EXPECT_EQ(panel().pos(), origin);
    // Released some 85 points from where it was pressed, and still a click on the tag.
    mouse(QEvent::MouseButtonRelease, tag, Qt::LeftButton, {80, 30});

    EXPECT_EQ(actions->requests, QStringList{"showBrowser(none)"});
    EXPECT_TRUE(prefs.placements().isEmpty());
}

TEST_F(InteractionViewTest, ADoubleClickOpensThePaperOnce)
{
    const QString paper = openWithPapers(3);
    const QPointF at = pointOf(Hit::file(paper, false));

    // The order in which Qt reports a double click: the second press arrives as the double click
    // event, followed by a release of its own.
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseButtonRelease, at);
    mouse(QEvent::MouseButtonDblClick, at);
    mouse(QEvent::MouseButtonRelease, at);

    // The list must hold exactly one entry, so neither the first click nor the last release may
    // open the paper as well.
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(paper)});
    EXPECT_EQ(model->pointer().selected(), paper);
}

TEST_F(InteractionViewTest, APressWithoutAHitReachesTheBubblesButtons)
{
    model->bubbles().setPrompt(Bubble::make("Keep private papers locked?", {{"setUpLocker", "Set up", true}}));
    MotionStore motion;
    // A second view of the same model, used only to ask where the button lies.
    const DesktopRootView root{CabinetFrame::of(*model), motion, false};
    // Scans the band of 84 points above the cabinet point by point. The scan starts at 0, so (-1,
    // -1) can't be a real find.
    const QPointF button = [&] {
        for (double y = 0; y < 84; y += 1)
            for (double x = 0; x < 364; x += 1)
                if (root.buttonAt({x, y}) == QStringLiteral("setUpLocker"))
                    return QPointF(x, y);
        return QPointF(-1, -1);
    }();
    ASSERT_NE(button, QPointF(-1, -1)) << "the bubble shows its button";
    // Above the cabinet the design's y is negative: a panel y of 42 is (42 - 84) / 0.65, about
    // -64.6.
    const QPointF design = content().toDesign(button);
    ASSERT_FALSE(model->hit(design));

    // This needs the application's delivery; mouse() hands the event to the layer alone, where an
    // ignored press ends.
    EXPECT_TRUE(propagated(QEvent::MouseButtonPress, design)) << "taken beneath the interaction layer";
    EXPECT_FALSE(interaction().isTracking());
    propagated(QEvent::MouseButtonRelease, design);
    EXPECT_EQ(actions->requests, QStringList{"showLockerSetup()"});
    EXPECT_EQ(model->bubbles().prompt(), std::nullopt);

    // Elsewhere in the band nothing takes the press.
    EXPECT_FALSE(propagated(QEvent::MouseButtonPress, content().toDesign({2, 2})));
}

TEST_F(InteractionViewTest, EscDeselectsThenClosesReturnOpensSpacePreviews)
{
    const QString paper = openWithPapers(3);
    const QPointF at = pointOf(Hit::file(paper, false));

    key(Qt::Key_Return);
    EXPECT_TRUE(workspace.opened.isEmpty()) << "Return with nothing selected";

    // One click selects the paper and opens nothing, as the list of opened files shows further
    // down.
    click(at);
    ASSERT_EQ(model->pointer().selected(), paper);
    key(Qt::Key_Return);
    // The keypad's Enter acts like Return, hence the same paper twice.
    key(Qt::Key_Enter);
    EXPECT_EQ(workspace.opened, (QList<QUrl>{QUrl::fromLocalFile(paper), QUrl::fromLocalFile(paper)}));

    key(Qt::Key_Space);
    EXPECT_TRUE(model->quickLook().isShown());
    key(Qt::Key_Space);
    EXPECT_FALSE(model->quickLook().isShown());

    key(Qt::Key_Escape);
    EXPECT_EQ(model->pointer().selected(), std::nullopt);
    EXPECT_TRUE(model->doors().isOpen()) << "the first Esc only deselects";
    key(Qt::Key_Escape);
    EXPECT_EQ(model->doors().state(), DoorState::closed);
}

TEST_F(InteractionViewTest, RightClickOnAPaperSelectsItThenShowsTheMenu)
{
    const QString paper = openWithPapers(3);
    const QPointF at = pointOf(Hit::file(paper, false));

    // The press alone brings up the menu, with no release. Control comes back while the menu is
    // visible, so it is not run in a loop that blocks.
    mouse(QEvent::MouseButtonPress, at, Qt::RightButton);

    ASSERT_TRUE(interaction().contextMenu());
    EXPECT_TRUE(interaction().contextMenu()->isVisible());
    EXPECT_EQ(model->pointer().selected(), paper);
    interaction().contextMenu()->close();
}

TEST_F(InteractionViewTest, RightClickOnABinderOffersToOpenIt)
{
    const QString folder = addBinder(QStringLiteral("Tax & Bills"));
    reload();
    model->doors().setState(DoorState::open);
    // Taken from the model at a real point, so the rows are built from the same hit a right click
    // would give.
    const std::optional<Hit> onBinder = model->hit(pointOf(Hit::binder(folder)));

    const QList<MenuEntry> rows = interaction().contextRows(onBinder);
    ASSERT_GE(rows.size(), 2);
    // Entries keep the plain name; doubling the ampersand is left to the step that fills a QMenu.
    EXPECT_EQ(rows[0].title, QStringLiteral("Open “Tax & Bills”"));
    EXPECT_EQ(rows[1].kind, MenuEntry::Kind::separator);
    rows[0].handler();
    EXPECT_EQ(actions->requests, QStringList{"showBrowser(" + folder + ")"});

    // A binder the store no longer lists gives only the general menu.
    const QList<MenuEntry> gone = interaction().contextRows(Hit::binder(papers() + "/Gone"));
    // Compares the structure of the rows only, not their titles or handlers.
    EXPECT_EQ(MenuContent::shape(gone), MenuContent::shape(MenuContent::general(*model)));
}

// An unlocked locker with one paper that is a real file, so that dragging it out has something to
// copy.
class LockerDragTest : public InteractionViewTest {
protected:
    // The base class has already built a model and a panel, so both are replaced: panel away, new
    // model, new panel on it.
    LockerDragTest()
    {
        QDir().mkpath(lockerFolder());
        QFile file(lockerPaper());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("secret");
        file.close();
        // The panel goes before the model it draws.
        controller.reset();
        remake(std::make_unique<Locker>(Locker::State::unlocked,
                                        QList<ShelfFile>{{lockerPaper(), "deed.pdf", FileKind::pdf, {}}}));
        makeController();
        model->doors().setState(DoorState::open);
    }

    QString lockerFolder() const { return scratch.path(QStringLiteral("volume")); }
    // A design point where drops go into the open locker.
    QPointF lockerTarget() const
    {
        // Tries every second point of the locker's surroundings and returns a null point if none
        // takes drops.
        for (double y = 280; y < 390; y += 2)
            for (double x = 292; x < 404; x += 2)
                if (model->dropTargetAt({x, y}) == DropTarget::locker())
                    return QPointF(x, y);
        return QPointF();
    }
    QString lockerPaper() const { return lockerFolder() + QStringLiteral("/deed.pdf"); }

    // Declared before env, which reads its path; it is therefore also removed only after the
    // variable is restored.
    QTemporaryDir runtime;
    ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
};

TEST_F(LockerDragTest, ALockerPaperLeavesAsACopyAndCannotComeBackIn)
{
    const QPointF at = pointOf(Hit::file(lockerPaper(), true));
    const QPointF onLocker = lockerTarget();
    ASSERT_FALSE(onLocker.isNull());

    QList<QUrl> carried;
    // Starts as a copy, so that the refusal at the end can only come from the drop itself.
    Qt::DropAction dropped = Qt::CopyAction;
    // Stands in for the system's drag loop: it runs within drag() below.
    interaction().runDrag = [&](QDrag& drag) {
        carried = drag.mimeData()->urls();
        EXPECT_TRUE(interaction().draggingFromLocker());
        // The user lets go over the open locker.
        dropped = content().drop(*drag.mimeData(), panelPoint(onLocker), Qt::CopyAction | Qt::MoveAction, Qt::NoModifier);
        return dropped;
    };
    // Read before the drag, because the reload arrives later through the event loop.
    const int reloads = shelf().reloadCount();

    mouse(QEvent::MouseButtonPress, at);
    // 10 points are beyond the click limit of 3, so this one move starts the drag.
    drag(at, {10, 0});

    ASSERT_EQ(carried.size(), 1);
    const QString copy = carried.first().toLocalFile();
    EXPECT_NE(copy, lockerPaper());
    EXPECT_TRUE(copy.startsWith(*Handoff::folder())) << copy.toStdString();
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), "secret");
    EXPECT_TRUE(QFile::exists(lockerPaper())) << "the paper stays in the locker";
    EXPECT_EQ(dropped, Qt::IgnoreAction) << "dropping it back on the locker is refused";

    EXPECT_FALSE(interaction().isTracking());
    EXPECT_FALSE(interaction().draggingFromLocker());
    EXPECT_TRUE(eventually([&] { return shelf().reloadCount() > reloads; })) << "the shelf reloads after the drag";
}

TEST_F(LockerDragTest, APaperThatCannotBeCopiedOutIsSaidAndNotDragged)
{
    // Overrides the fixture's variable for this test only, leaving no place for the copy.
    const ScopedEnv noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    bool dragged = false;
    interaction().runDrag = [&](QDrag&) {
        dragged = true;
        return Qt::IgnoreAction;
    };
    const QPointF at = pointOf(Hit::file(lockerPaper(), true));

    mouse(QEvent::MouseButtonPress, at);
    drag(at, {10, 0});

    EXPECT_FALSE(dragged);
    ASSERT_TRUE(model->bubbles().message());
    EXPECT_EQ(model->bubbles().message()->text, QStringLiteral("Couldn't take “deed.pdf” out of the locker."));
    EXPECT_FALSE(interaction().isTracking());
}

TEST_F(LockerDragTest, ALockerPaperOverTheLockerShowsItsRefusalWhileItHovers)
{
    const QPointF at = pointOf(Hit::file(lockerPaper(), true));
    const QPointF over = panelPoint(lockerTarget());
    std::optional<DropTarget> shown;
    // Both start as a move, so that each refusal must come from its own call.
    Qt::DropAction hovered = Qt::MoveAction;
    Qt::DropAction dropped = Qt::MoveAction;
    interaction().runDrag = [&](QDrag& drag) {
        const auto offered = Qt::CopyAction | Qt::MoveAction;
        hovered = content().dragOperation(*drag.mimeData(), over, offered, Qt::NoModifier);
        // Read between hover and drop, to see the highlight as it stands while the paper hovers.
        shown = model->drops().target();
        dropped = content().drop(*drag.mimeData(), over, offered, Qt::NoModifier);
        return dropped;
    };

    mouse(QEvent::MouseButtonPress, at);
    drag(at, {10, 0});

    EXPECT_EQ(shown, DropTarget::locker()) << "the locker is still highlighted";
    EXPECT_EQ(hovered, Qt::IgnoreAction) << "the cursor shows what the drop will do";
    EXPECT_EQ(dropped, Qt::IgnoreAction);
}

} // namespace
