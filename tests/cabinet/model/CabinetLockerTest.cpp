#include "ModelFixture.h"

#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/LockerDrop.h"
#include "files/QuickLookController.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "locker/Unlock.h"

#include "../../locker/FakeTool.h"
#include "../../locker/MemorySecretStore.h"
#include "../../locker/SoftwareEnclave.h"

#include <QFileInfo>

namespace {

using Kind = Hit::Kind;
using State = Locker::State;
using Why = LockerKey::NeedsRecoveryKey::Why;

QList<ShelfFile> lockerPapers(int n)
{
    QList<ShelfFile> files;
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("id%1.pdf").arg(i, 2, 10, QLatin1Char('0'));
        files.append({LockerPlaces::mountPoint() + u'/' + name, name, FileKind::pdf, QDateTime::fromSecsSinceEpoch(i)});
    }
    return files;
}

void writeSeal(const QByteArray& bytes)
{
    Paths::makeSupport();
    QFile seal(LockerPlaces::seal());
    EXPECT_TRUE(seal.open(QIODevice::WriteOnly));
    seal.write(bytes);
}

// The support folder of this process's root emptied before and after each test, and the key
// store, the user's check and the device key in the test's hands.
class CabinetLockerTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modelTestRootReady);
        QDir(Paths::support()).removeRecursively();
        LockerKey::Keychain::setStore(keys);
        LockerKey::setAuthenticate([](QString) -> QCoro::Task<> { co_return; });
    }
    void TearDown() override
    {
        model.reset();
        LockerKey::setAuthenticate(nullptr);
        LockerKey::setEnclave(nullptr);
        LockerKey::Keychain::setStore(nullptr);
        QDir(Paths::support()).removeRecursively();
    }

    // A model whose locker is a preview in this state holding these papers.
    void withPreview(State state, const QList<ShelfFile>& files = {}) { remake(std::make_unique<Locker>(state, files)); }

    // A model over the real locker of the test root, set to this state.
    void withRealLocker(State state)
    {
        auto real = std::make_unique<Locker>();
        real->setState(state);
        remake(std::move(real));
    }

    QString onDesk(const QString& name) { return scratch.write(QStringLiteral("Desk/") + name); }
    QString messageText() const { return model->bubbles().message() ? model->bubbles().message()->text : QString(); }

    // Clicks the locked locker and waits until the unlocking has failed.
    void clickToUnlock()
    {
        model->click(Hit::of(Kind::locker), 1);
        ASSERT_TRUE(eventually([&] { return locker().state() == State::locked; }, 10000));
    }

    std::shared_ptr<MemorySecretStore> keys = std::make_shared<MemorySecretStore>();
};

TEST_F(CabinetLockerTest, HitsInAndAroundTheOpenLocker)
{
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

    locker().setState(State::locked);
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
    locker().setState(State::unlocking);
    EXPECT_EQ(model->dropTargetAt({330, 330}), DropTarget::cabinet());

    locker().setState(State::unlocked);
    model->pointer().setHovered(inLocker[1].path);
    const QRectF card = ShelfLayout::locker(inLocker).card(inLocker[1].path)->frame;
    EXPECT_EQ(model->hoverLabel(), (HoverLabel{QStringLiteral("id01.pdf"), {298 + card.center().x(), 286 + card.top() - 8}}));
    locker().setState(State::locked);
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

    withRealLocker(State::locked);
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

    model->pointer().setSelected(inLocker[0].path);
    model->quickLook().toggle(inLocker[0].path);
    model->forgetLockerSelection();
    EXPECT_FALSE(model->pointer().selected());
    EXPECT_FALSE(model->quickLook().isShown());
}

TEST_F(CabinetLockerTest, OnlyPathsBelowTheMountPointAreInTheLocker)
{
    const QString mount = LockerPlaces::mountPoint();
    const struct {
        QString path;
        bool forgotten;
    } cases[] = {
        {mount + QStringLiteral("/passport.pdf"), true},
        {mount + QStringLiteral("/Trips/visa.pdf"), true},
        {LockerPlaces::seal(), false},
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
    EXPECT_EQ(workspace.opened, QList<QUrl>{QUrl::fromLocalFile(LockerPlaces::mountPoint())});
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
        {"sealed elsewhere", [] { writeSeal("not for this computer"); },
         QStringLiteral("The locker's key is sealed to another computer. Enter your recovery key once to open it on this one.")},
        {"damaged",
         [] {
             LockerKey::setEnclave(std::make_shared<SoftwareEnclave>());
             writeSeal("damaged");
         },
         QStringLiteral("The locker's saved key is damaged. Enter your recovery key to open it and save a new one.")},
    };
    for (const auto& c : cases) {
        QDir(Paths::support()).removeRecursively();
        LockerKey::setEnclave(nullptr);
        c.arrange();
        withRealLocker(State::locked);
        actions->requests.clear();
        clickToUnlock();
        EXPECT_EQ(actions->requests, QStringList{QStringLiteral("showRecoveryEntry(%1)").arg(c.sentence)}) << c.why;
        EXPECT_FALSE(model->bubbles().message()) << c.why;
    }
}

TEST_F(CabinetLockerTest, AKeyTheImageRefusesAsksForTheRecoveryKey)
{
    LockerKey::Keychain::save(QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    FakeTool tool({1, {}, "gocryptfs: authentication failed\n"});
    Hdiutil::ScopedTool useTool(tool.path());
    withRealLocker(State::locked);
    clickToUnlock();
    EXPECT_EQ(actions->requests,
              QStringList{QStringLiteral("showRecoveryEntry(The saved key didn't open the locker. Enter your recovery key to open it.)")});
}

TEST_F(CabinetLockerTest, ACancelledCheckIsSilentAndOtherFailuresAreSaid)
{
    LockerKey::Keychain::save(QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567"));
    LockerKey::setAuthenticate([](QString) -> QCoro::Task<> {
        throw Unlock::Cancelled();
        co_return;
    });
    withRealLocker(State::locked);
    clickToUnlock();
    EXPECT_TRUE(actions->requests.isEmpty());
    EXPECT_FALSE(model->bubbles().message());

    LockerKey::setAuthenticate([](QString) -> QCoro::Task<> { co_return; });
    FakeTool tool({1, {}, "The disk is full.\n"});
    Hdiutil::ScopedTool useTool(tool.path());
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
    withRealLocker(State::unlocked);
    ASSERT_FALSE(Locker::isMounted());
    QDir().mkpath(LockerPlaces::mountPoint());
    const QStringList files{onDesk(QStringLiteral("passport.pdf")), onDesk(QStringLiteral("visa.pdf"))};

    finish(model->receive(Incoming::Files{files, {}}, false, DropTarget::locker()));
    finish(model->receive(Incoming::Text{QStringLiteral("PIN 1234")}, false, DropTarget::locker()));

    EXPECT_TRUE(Scratch::names(LockerPlaces::mountPoint()).isEmpty()) << "nothing in the bare mount folder";
    EXPECT_TRUE(QFileInfo::exists(files[0]) && QFileInfo::exists(files[1]));
    EXPECT_EQ(messageText(), QStringLiteral("Couldn't put that away. ") + LockerDrop::closedReason);
    EXPECT_EQ(model->drops().settleCount(), 0);
}

TEST_F(CabinetLockerTest, EachFileGoesInOnlyWhileTheVolumeIsThere)
{
    const QString mount = scratch.folder(QStringLiteral("Volume"));
    const QStringList files{onDesk(QStringLiteral("a.pdf")), onDesk(QStringLiteral("b.pdf")), onDesk(QStringLiteral("c.pdf"))};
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
    withRealLocker(State::unlocked);
    ScratchMount volume(LockerPlaces::mountPoint());
    REQUIRE_MOUNT(volume);
    ASSERT_TRUE(Locker::isMounted());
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
    EXPECT_TRUE(QFileInfo::exists(LockerPlaces::mountPoint() + QStringLiteral("/passport.pdf")));
    EXPECT_EQ(locker().store().files().size(), 3) << "the locker's store reloaded";
    EXPECT_EQ(model->drops().settleCount(), 3);
    EXPECT_EQ(model->plant().wobbleCount(), 3);
    EXPECT_TRUE(prefs.timeMachineNoteShown());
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
