/*
 * Drives the locker through the model: clicks, drops, hover labels, closing and failed unlocking.
 * Tests of hits, labels and states use a preview Locker put straight into a state, while those of
 * unlocking and filing use a real one over a sandboxed root with replaceable tools, key store and
 * user check. Either kind reaches the model through remake(). Requests to the user are recorded in
 * actions->requests, messages are read from the bubbles, and the fixture's clock times them.
 */
#include "ModelFixture.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/LockerDrop.h"
#include "files/QuickLookController.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/Unlock.h"

#include "../../locker/AwaitTask.h"
#include "../../locker/LockerSandbox.h"
#include "../../locker/SoftwareEnclave.h"

#include <QFileInfo>

namespace {

using Kind = Hit::Kind;
using State = Locker::State;
using Why = LockerKey::NeedsRecoveryKey::Why;

// The locker's surroundings in a root of the test's own (see LockerSandbox), with a check of the
// user the test may have cancelled.
class CabinetLockerTest : public ModelFixture {
protected:
    CabinetLockerTest()
    {
        // The flag is read when the check runs, so a test can change it after the locker is built.
        // Because of co_return the body is a coroutine, and the exception reaches whoever awaits
        // the task instead of the code that called the function.
        sandbox.context.authenticate = [this](QString) -> QCoro::Task<> {
            if (cancelCheck)
                throw Unlock::Cancelled();
            co_return;
        };
    }
    // The model lives in the base class and would outlast the sandbox, as derived members are
    // destroyed first. Resetting it here lets the locker go while its root, tools and keys still
    // exist.
    void TearDown() override { model.reset(); }

    QString mountPoint() const { return LockerPlaces::mountPoint(sandbox.context.root); }

    // Lists papers by path only; nothing is written. Numbers are padded to two digits, so i = 1
    // gives id01.pdf with a time of 1 s, and names and times sort the same way up to 100 papers.
    QList<ShelfFile> lockerPapers(int n) const
    {
        QList<ShelfFile> files;
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("id%1.pdf").arg(i, 2, 10, QLatin1Char('0'));
            files.append({mountPoint() + u'/' + name, name, FileKind::pdf, QDateTime::fromSecsSinceEpoch(i)});
        }
        return files;
    }

    // The folder has to be there first, since QFile creates a file but not its parent. The bytes
    // are handed over by the time the function returns, when the QFile closes itself.
    void writeSeal(const QByteArray& bytes) const
    {
        Paths::makeSupport(sandbox.context.root);
        QFile seal(LockerPlaces::seal(sandbox.context.root));
        EXPECT_TRUE(seal.open(QIODevice::WriteOnly));
        seal.write(bytes);
    }

    // A model whose locker is a preview in this state holding these papers.
    void withPreview(State state, const QList<ShelfFile>& files = {})
    {
        remake(std::make_unique<Locker>(state, files, sandbox.context.root));
    }

    // A model over a real locker of the test's root that is set up and locked.
    void withRealLocker()
    {
        // The folder alone makes the locker count as set up, and it must exist before the Locker
        // is built. A failed ASSERT ends just this helper, not the test that called it.
        QDir().mkpath(LockerPlaces::bundle(sandbox.context.root));
        remake(std::make_unique<Locker>(sandbox.context));
        ASSERT_EQ(locker().state(), State::locked);
    }

    // The same, opened with the saved key: it adopts a volume mounted at its mount point, else
    // the stand-in tool "attaches" nothing and the locker is open over a bare folder.
    void withOpenRealLocker()
    {
        sandbox.store->items.insert(sandbox.item(), LockerSandbox::key);
        withRealLocker();
        awaitTask(locker().unlock());
        ASSERT_EQ(locker().state(), State::unlocked);
    }

    QString onDesk(const QString& name) { return scratch.write(QStringLiteral("Desk/") + name); }
    QString messageText() const { return model->bubbles().message() ? model->bubbles().message()->text : QString(); }

    // Clicks the locked locker and waits until the unlocking has failed.
    void clickToUnlock()
    {
        model->click(Hit::of(Kind::locker), 1);
        ASSERT_TRUE(eventually([&] { return locker().state() == State::locked; }, 10000));
    }

    LockerSandbox sandbox{false};
    bool cancelCheck = false;
};

TEST_F(CabinetLockerTest, HitsInAndAroundTheOpenLocker)
{
    // Eleven papers are enough to give the layout a moreTag, which is dereferenced below.
    const QList<ShelfFile> inLocker = lockerPapers(11);
    withPreview(State::unlocked, inLocker);
    for (int i = 0; i < 15; ++i)
        addPaper(QStringLiteral("shelf %1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    reload();
    model->doors().setState(DoorState::open);

    const ShelfLayout papers = ShelfLayout::locker(inLocker);
    const ShelfLayout::Card first = papers.cards.first();
    // Where a paper at the right end of the middle shelf reaches into the open locker door.
    std::optional<std::pair<QPointF, QString>> overDoor;
    // Card strips are relative to the shelves' interior, so each is moved by interiorOrigin before
    // it is compared with the door. A strip whose overlap also touches the compartment is passed
    // over, which keeps the two areas apart. The centre of the overlap is then a point on both the
    // paper and the door.
    for (const ShelfLayout::Card& card : ShelfLayout::shelves(shelf().files()).cards) {
        const QRectF strip = card.strip.translated(ShelfLayout::interiorOrigin).intersected(CabinetFrames::openLockerDoor);
        if (!strip.isEmpty() && !CabinetFrames::lockerCompartment.intersects(strip))
            overDoor = {strip.center(), card.file.path};
    }
    ASSERT_TRUE(overDoor) << "no paper reaches the open locker door";

    const struct {
        const char* where;
        QPointF point;
        std::optional<Hit> hit;
    } cases[] = {
        {"a locker paper", ShelfLayout::lockerOrigin + first.strip.topLeft() + QPointF(0.5, 1), Hit::file(first.file.path, true)},
        {"the locker's tag", ShelfLayout::lockerOrigin + papers.moreTag->center(), Hit::more(true)},
        {"the compartment", {400, 285}, Hit::of(Kind::locker)},
        {"the open locker door", {255, 280}, Hit::of(Kind::locker)},
        {"a paper over the open locker door", overDoor->first, Hit::file(overDoor->second, false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model->hit(c.point), c.hit) << c.where;

    // The point (255, 280) was the locker's door a moment ago; only the state has changed since.
    locker().setPreviewState(State::locked);
    EXPECT_EQ(model->hit(ShelfLayout::lockerOrigin + first.frame.center()), Hit::of(Kind::locker)) << "a locked locker shows no papers";
    EXPECT_EQ(model->hit({255, 280}), Hit::of(Kind::body)) << "a locked locker's door area is the body";
}

TEST_F(CabinetLockerTest, TheOpenLockerTakesDropsAndHasLabels)
{
    const QList<ShelfFile> inLocker = lockerPapers(2);
    withPreview(State::unlocked, inLocker);
    EXPECT_EQ(model->dropTargetAt({330, 330}), DropTarget::cabinet()) << "closed doors: the cabinet";
    model->doors().setState(DoorState::open);
    EXPECT_EQ(model->dropTargetAt({330, 330}), DropTarget::locker());
    locker().setPreviewState(State::unlocking);
    EXPECT_EQ(model->dropTargetAt({330, 330}), DropTarget::cabinet());

    locker().setPreviewState(State::unlocked);
    model->pointer().setHovered(inLocker[1].path);
    const QRectF card = ShelfLayout::locker(inLocker).card(inLocker[1].path)->frame;
    // The card's frame is relative to the locker's origin, so it is moved by (298, 286). The label
    // sits at the card's middle and 8 above its top: a middle of 10 and a top of 20 would give
    // (308, 298).
    EXPECT_EQ(model->hoverLabel(), (HoverLabel{QStringLiteral("id01.pdf"), {298 + card.center().x(), 286 + card.top() - 8}}));
    locker().setPreviewState(State::locked);
    EXPECT_FALSE(model->hoverLabel());
}

TEST_F(CabinetLockerTest, ClickingTheLockerByItsState)
{
    const struct {
        State state;
        QStringList requests;
        State after;
    } cases[] = {
        {State::notSetUp, {QStringLiteral("showLockerSetup()")}, State::notSetUp},
        {State::unlocked, {}, State::locked},
        {State::unlocking, {}, State::unlocking},
        {State::locking, {}, State::locking},
    };
    for (const auto& c : cases) {
        withPreview(c.state);
        actions->requests.clear();
        model->doors().setState(DoorState::open);
        model->click(Hit::of(Kind::locker), 1);
        EXPECT_EQ(actions->requests, c.requests);
        EXPECT_EQ(locker().state(), c.after);
        EXPECT_EQ(model->doors().state(), DoorState::open);
    }
}

TEST_F(CabinetLockerTest, OpeningTheLockerFromTheMenu)
{
    withPreview(State::notSetUp);
    model->openLocker();
    EXPECT_EQ(actions->requests, QStringList{QStringLiteral("showLockerSetup()")});
    EXPECT_EQ(model->doors().state(), DoorState::closed) << "the set-up only";

    actions->requests.clear();
    withPreview(State::unlocked);
    model->openLocker();
    EXPECT_EQ(model->doors().state(), DoorState::open);
    EXPECT_EQ(locker().state(), State::unlocked);

    // No key is saved, so the unlocking fails and asks for the recovery key. A request of any kind
    // therefore shows that openLocker() tried, and it comes later, hence the wait.
    withRealLocker();
    model->openLocker();
    EXPECT_EQ(model->doors().state(), DoorState::open);
    EXPECT_TRUE(eventually([&] { return !actions->requests.isEmpty(); }, 10000)) << "the locker was asked to open";
}

TEST_F(CabinetLockerTest, ClosingTheDoorsLocksTheLocker)
{
    for (DoorState doors : {DoorState::open, DoorState::peek}) {
        withPreview(State::unlocked);
        model->doors().setState(doors);
        model->closeDoors();
        EXPECT_EQ(locker().state(), State::locked) << rawValue(doors).toStdString();
    }
}

TEST_F(CabinetLockerTest, LockingForgetsOnlyWhatIsInTheLocker)
{
    const QList<ShelfFile> inLocker = lockerPapers(1);
    const QString shelfPaper = addPaper(QStringLiteral("lease.pdf"));
    withPreview(State::unlocked, inLocker);

    model->pointer().setHovered(inLocker[0].path);
    model->pointer().setSelected(shelfPaper);
    model->quickLook().toggle(inLocker[0].path);
    model->closeLocker();
    EXPECT_FALSE(model->pointer().hovered());
    EXPECT_EQ(model->pointer().selected(), shelfPaper) << "a shelf paper stays selected";
    EXPECT_FALSE(model->quickLook().isShown()) << "the locker paper's preview closes";
    EXPECT_EQ(locker().state(), State::locked);

    // The locker is locked by now, yet the path is forgotten all the same: the choice goes by
    // where a path lies, not by the locker's state.
    model->pointer().setSelected(inLocker[0].path);
    model->quickLook().toggle(inLocker[0].path);
    model->forgetLockerSelection();
    EXPECT_FALSE(model->pointer().selected());
    EXPECT_FALSE(model->quickLook().isShown());
}

TEST_F(CabinetLockerTest, OnlyPathsBelowTheMountPointAreInTheLocker)
{
    withPreview(State::unlocked);
    const QString mount = mountPoint();
    // Two rows begin with the mount point's text without lying below it, such as the name followed
    // by “ copy”. A plain prefix test would forget them; the slash after the mount point has to be
    // part of the match, and the mount point itself doesn't count.
    const struct {
        QString path;
        bool forgotten;
    } cases[] = {
        {mount + QStringLiteral("/passport.pdf"), true},
        {mount + QStringLiteral("/Trips/visa.pdf"), true},
        {LockerPlaces::seal(sandbox.context.root), false},
        {mount + QStringLiteral(".sparsebundle/bands/0"), false},
        {mount + QStringLiteral(" copy/passport.pdf"), false},
        {mount, false},
    };
    for (const auto& c : cases) {
        model->pointer().setHovered(c.path);
        model->pointer().setSelected(c.path);
        model->forgetLockerSelection();
        EXPECT_EQ(!model->pointer().hovered(), c.forgotten) << c.path.toStdString();
        EXPECT_EQ(!model->pointer().selected(), c.forgotten) << c.path.toStdString();
    }
}

TEST_F(CabinetLockerTest, TheLockerTagOpensItsFolder)
{
    withPreview(State::unlocked, lockerPapers(11));
    model->click(Hit::more(true), 1);
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(mountPoint())});
    EXPECT_TRUE(actions->requests.isEmpty());
}

TEST_F(CabinetLockerTest, WhyTheRecoveryKeyIsNeeded)
{
    const struct {
        const char* why;
        std::function<void()> arrange;
        QString sentence;
    } cases[] = {
        {"no key", [] {},
         QStringLiteral("This computer doesn't have the locker's key. Enter your recovery key to open it here.")},
        {"sealed elsewhere", [this] { writeSeal("not for this computer"); },
         QStringLiteral("The locker's key is sealed to another computer. Enter your recovery key once to open it on this one.")},
        {"damaged",
         [this] {
             // Having an enclave is what separates this row from the one above. Without one, a
             // seal that can't be opened is taken for another computer's; with one, it is taken
             // for damaged.
             sandbox.context.enclave = std::make_shared<SoftwareEnclave>();
             writeSeal("damaged");
         },
         QStringLiteral("The locker's saved key is damaged. Enter your recovery key to open it and save a new one.")},
    };
    for (const auto& c : cases) {
        // Each row starts with the support folder gone and no enclave, so a seal left by the row
        // before can't decide the sentence. arrange() then runs before the locker is built and
        // clicked.
        QDir(sandbox.support()).removeRecursively();
        sandbox.context.enclave = nullptr;
        c.arrange();
        withRealLocker();
        actions->requests.clear();
        clickToUnlock();
        EXPECT_EQ(actions->requests, QStringList{QStringLiteral("showRecoveryEntry(%1)").arg(c.sentence)}) << c.why;
        EXPECT_FALSE(model->bubbles().message()) << c.why;
    }
}

TEST_F(CabinetLockerTest, AKeyTheImageRefusesAsksForTheRecoveryKey)
{
    // A saved key is needed to get as far as the tool; without one the locker would ask for the
    // recovery key before that, with another sentence.
    LockerKey::Keychain::save(sandbox.context, QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    FakeTool tool({Hdiutil::wrongPasswordStatus, {}, "hdiutil: attach failed - Authentication error\n"});
    sandbox.use(tool);
    withRealLocker();
    clickToUnlock();
    EXPECT_EQ(actions->requests,
              QStringList{QStringLiteral("showRecoveryEntry(The saved key didn't open the locker. Enter your recovery key to open it.)")});
}

TEST_F(CabinetLockerTest, ACancelledCheckIsSilentAndOtherFailuresAreSaid)
{
    LockerKey::Keychain::save(sandbox.context, QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    cancelCheck = true;
    withRealLocker();
    clickToUnlock();
    EXPECT_TRUE(actions->requests.isEmpty());
    EXPECT_FALSE(model->bubbles().message());

    cancelCheck = false;
    // This failure becomes a message instead of a request for the recovery key. The tool's error
    // text is put after “The locker didn't open. ” with its line break removed.
    FakeTool tool({1, {}, "The disk is full.\n"});
    sandbox.use(tool);
    clickToUnlock();
    ASSERT_TRUE(model->bubbles().message());
    EXPECT_EQ(messageText(), QStringLiteral("The locker didn't open. The disk is full."));
    EXPECT_TRUE(actions->requests.isEmpty());
    clock->advance(4.75);
    EXPECT_TRUE(model->bubbles().message());
    clock->advance(0.25);
    EXPECT_FALSE(model->bubbles().message()) << "5 seconds";
}

TEST_F(CabinetLockerTest, ADropOnALockerThatIsNotOpenSaysSo)
{
    for (State state : {State::notSetUp, State::locked, State::unlocking, State::locking}) {
        withPreview(state);
        const QString file = onDesk(QStringLiteral("visa.pdf"));
        finish(model->receive(Incoming::Files{{file}, {}}, false, DropTarget::locker()));
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(messageText(), CabinetDrops::lockerNotOpen);
        clock->advance(8);
        EXPECT_FALSE(model->bubbles().message()) << "8 seconds";
        EXPECT_EQ(model->drops().settleCount(), 0);
    }
}

TEST_F(CabinetLockerTest, AnUnmountedLockerGetsNothingInTheClear)
{
    // Unlocked but not mounted: the state alone would let the drops in, so the filing has to look
    // at the volume as well.
    withOpenRealLocker();
    ASSERT_FALSE(locker().isMounted());
    // With the folder in place a write could succeed, so finding it empty shows that none was
    // made.
    QDir().mkpath(mountPoint());
    const QStringList files{onDesk(QStringLiteral("passport.pdf")), onDesk(QStringLiteral("visa.pdf"))};

    finish(model->receive(Incoming::Files{files, {}}, false, DropTarget::locker()));
    finish(model->receive(Incoming::Text{QStringLiteral("PIN 1234")}, false, DropTarget::locker()));

    EXPECT_TRUE(Scratch::names(mountPoint()).isEmpty()) << "nothing in the bare mount folder";
    EXPECT_TRUE(QFileInfo::exists(files[0]) && QFileInfo::exists(files[1]));
    // This comes from the second drop. Text has no file name to quote, hence “that”, and its
    // message replaced the one about the files.
    EXPECT_EQ(messageText(), QStringLiteral("Couldn't put that away. ") + LockerDrop::closedReason);
    EXPECT_EQ(model->drops().settleCount(), 0);
}

TEST_F(CabinetLockerTest, EachFileGoesInOnlyWhileTheVolumeIsThere)
{
    const QString mount = scratch.folder(QStringLiteral("Volume"));
    const QStringList files{onDesk(QStringLiteral("a.pdf")), onDesk(QStringLiteral("b.pdf")), onDesk(QStringLiteral("c.pdf"))};
    // Counts how often the volume is asked for. The first two answers are yes and the rest no,
    // which is enough for a.pdf and leaves b.pdf and c.pdf outside. It is atomic in case the work
    // asks from another thread.
    std::atomic<int> checks = 0;
    // The volume goes away after the first file.
    const Incoming::Work work = LockerDrop::begin(Incoming::Files{files, {}}, mount, false, [&] { return ++checks <= 2; });
    const PutAway::Outcome outcome = QCoro::waitFor(work());

    EXPECT_EQ(outcome.placed, QStringList{mount + QStringLiteral("/a.pdf")});
    EXPECT_EQ(outcome.problems, (QStringList{QStringLiteral("Couldn't put away “b.pdf”. ") + LockerDrop::closedReason,
                                             QStringLiteral("Couldn't put away “c.pdf”. ") + LockerDrop::closedReason}));
    EXPECT_TRUE(QFileInfo::exists(files[1]) && QFileInfo::exists(files[2]));
    EXPECT_EQ(Scratch::names(mount), QStringList{QStringLiteral("a.pdf")});
}

TEST_F(CabinetLockerTest, DropsIntoTheOpenLockerAndTheOnceOnlyNote)
{
    // Mounted before the locker opens, so that unlocking finds the volume and adopts it. The tool
    // then has nothing to do, which the empty list of calls confirms.
    ScratchMount volume(mountPoint());
    REQUIRE_MOUNT(volume);
    withOpenRealLocker();
    ASSERT_TRUE(locker().isMounted());
    ASSERT_TRUE(sandbox.succeeding.calls().isEmpty()) << "the mounted volume was not adopted";
    model->doors().setState(DoorState::open);

    // Copies and content never bring the note.
    finish(model->receive(Incoming::Files{{onDesk(QStringLiteral("copy.pdf"))}, {}}, true, DropTarget::locker()));
    EXPECT_FALSE(model->bubbles().message());
    finish(model->receive(Incoming::Text{QStringLiteral("PIN 1234")}, false, DropTarget::locker()));
    EXPECT_EQ(messageText(), QStringLiteral("Saved as “PIN 1234.txt”."));
    EXPECT_FALSE(prefs.timeMachineNoteShown());

    const QString moved = onDesk(QStringLiteral("passport.pdf"));
    finish(model->receive(Incoming::Files{{moved}, {}}, false, DropTarget::locker()));
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_TRUE(QFileInfo::exists(mountPoint() + QStringLiteral("/passport.pdf")));
    // These are copy.pdf, “PIN 1234.txt” and passport.pdf, one from each drop so far, which is
    // also why the settles and wobbles stand at 3.
    EXPECT_EQ(locker().store().files().size(), 3) << "the locker's store reloaded";
    EXPECT_EQ(model->drops().settleCount(), 3);
    EXPECT_EQ(model->plant().wobbleCount(), 3);
    EXPECT_TRUE(prefs.timeMachineNoteShown());
    // Moving a file in brings the note, as it is the first move; the flag in the preferences then
    // keeps the next move below silent.
    EXPECT_EQ(messageText(), CabinetDrops::lockerNote);
    clock->advance(6.75);
    EXPECT_TRUE(model->bubbles().message());
    clock->advance(0.25);
    EXPECT_FALSE(model->bubbles().message()) << "7 seconds";

    finish(model->receive(Incoming::Files{{onDesk(QStringLiteral("visa.pdf"))}, {}}, false, DropTarget::locker()));
    EXPECT_FALSE(model->bubbles().message()) << "said once";
    EXPECT_TRUE(shelf().files().isEmpty()) << "nothing landed on the shelves";
    model.reset(); // the locker's store stops before the volume goes
}

} // namespace
