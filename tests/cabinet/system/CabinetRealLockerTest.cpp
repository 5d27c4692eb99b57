#include "../model/ModelFixture.h"

#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include "../../locker/AwaitTask.h"
#include "../../locker/MemorySecretStore.h"

#include <QFileInfo>

namespace {

using State = Locker::State;

const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

// The model over a real locker in this process's root, its key in memory and the user's check
// answered at once.
class CabinetRealLockerTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modelTestRootReady);
        Hdiutil::detachNow(LockerPlaces::mountPoint());
        QDir(Paths::support()).removeRecursively();
        LockerKey::Keychain::setStore(keys);
        LockerKey::setAuthenticate([](QString) -> QCoro::Task<> { co_return; });
        auto real = std::make_unique<Locker>();
        awaitTask(real->create(key));
        remake(std::move(real));
        ASSERT_EQ(locker().state(), State::locked);
    }
    void TearDown() override
    {
        model.reset();
        Hdiutil::detachNow(LockerPlaces::mountPoint());
        LockerKey::setAuthenticate(nullptr);
        LockerKey::Keychain::setStore(nullptr);
        QDir(Paths::support()).removeRecursively();
    }

    bool waitForState(State state) { return eventually([&] { return locker().state() == state; }, 30000); }

    std::shared_ptr<MemorySecretStore> keys = std::make_shared<MemorySecretStore>();
    Hdiutil::ScopedTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL)};
};

TEST_F(CabinetRealLockerTest, FilesGoIntoTheVolumeAndClosingTheDoorsLocksIt)
{
    model->openDoors();
    model->click(Hit::of(Hit::Kind::locker), 1);
    ASSERT_TRUE(waitForState(State::unlocked));
    ASSERT_TRUE(Locker::isMounted());

    const QString passport = scratch.write(QStringLiteral("Desk/passport.pdf"), "secret");
    finish(model->receive(Incoming::Files{{passport}, {}}, false, DropTarget::locker()));
    EXPECT_FALSE(QFileInfo::exists(passport));
    EXPECT_EQ(Scratch::read(LockerPlaces::mountPoint() + QStringLiteral("/passport.pdf")), "secret");
    EXPECT_EQ(model->bubbles().message()->text, CabinetDrops::lockerNote);
    EXPECT_EQ(locker().store().files().size(), 1);

    model->pointer().setSelected(LockerPlaces::mountPoint() + QStringLiteral("/passport.pdf"));
    model->closeDoors();
    ASSERT_TRUE(waitForState(State::locked));
    EXPECT_FALSE(Locker::isMounted());
    EXPECT_FALSE(model->pointer().selected());
    EXPECT_FALSE(Scratch::names(LockerPlaces::mountPoint()).contains(QStringLiteral("passport.pdf"))) << "nothing in the clear";

    const QString visa = scratch.write(QStringLiteral("Desk/visa.pdf"));
    finish(model->receive(Incoming::Files{{visa}, {}}, false, DropTarget::locker()));
    EXPECT_TRUE(QFileInfo::exists(visa)) << "a drop after locking stays where it was";
    EXPECT_EQ(model->bubbles().message()->text, CabinetDrops::lockerNotOpen);
}

TEST_F(CabinetRealLockerTest, ClosingTheDoorsWhileItOpensLocksItOnceOpen)
{
    model->openDoors();
    model->lockerClicked();
    ASSERT_EQ(locker().state(), State::unlocking);
    model->closeDoors();
    ASSERT_TRUE(eventually([&] { return locker().state() != State::unlocking; }, 30000));
    ASSERT_TRUE(waitForState(State::locked));
    EXPECT_FALSE(Locker::isMounted());
}

} // namespace
