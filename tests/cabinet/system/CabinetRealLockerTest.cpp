#include "../model/ModelFixture.h"

#include "cabinet/model/LockerCompartment.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"

#include "platform/volumes/MountProbe.h"

#include "../../locker/AwaitTask.h"
#include "../../locker/ManualTicker.h"
#include "../../locker/MemorySecretStore.h"

#include <QTemporaryDir>

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

#include <csignal>
#include <functional>

namespace {

using State = Locker::State;

const QString key = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

QByteArray procFile(const QString& folder, const char* name)
{
    QFile file(folder + u'/' + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The gocryptfs daemons serving the mount point.
QList<pid_t> daemonsServing(const QString& mountPoint)
{
    const QByteArray target = QFile::encodeName(QFileInfo(mountPoint).canonicalFilePath()) + '\0';
    QList<pid_t> daemons;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString folder = it.next();
        if (procFile(folder, "comm") == "gocryptfs\n" && procFile(folder, "cmdline").contains(target))
            daemons.append(pid_t(folder.section(u'/', -1).toInt()));
    }
    return daemons;
}

// Kills the gocryptfs daemons serving the mount point, as a crash would; how many it killed.
int killDaemonsServing(const QString& mountPoint)
{
    int killed = 0;
    for (const pid_t daemon : daemonsServing(mountPoint))
        killed += ::kill(daemon, SIGKILL) == 0;
    return killed;
}

// Every file and folder below the folder, with its size and last change, links not followed; one a line.
std::string tree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(QDir(folder).relativeFilePath(entry.filePath()))
                           .arg(entry.isDir() ? -1 : entry.size())
                           .arg(entry.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries.join(u'\n').toStdString();
}

// The model over a real locker in a root of the test's own, its key in memory and the user's
// check answered at once.
class CabinetRealLockerTest : public ModelFixture {
protected:
    void SetUp() override
    {
        context.root = root.path();
        context.keyring = keys;
        context.authenticate = [](QString) -> QCoro::Task<> { co_return; };
        context.tool = {QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
        auto real = std::make_unique<Locker>(context);
        awaitTask(real->create(key));
        remake(std::move(real));
        ASSERT_EQ(locker().state(), State::locked);
    }
    void TearDown() override
    {
        model.reset();
        Hdiutil::detachNow(context.tool, mountPoint());
    }

    bool waitForState(State state) { return eventually([&] { return locker().state() == state; }, 30000); }
    QString mountPoint() const { return LockerPlaces::mountPoint(context.root); }

    QTemporaryDir root;
    std::shared_ptr<MemorySecretStore> keys = std::make_shared<MemorySecretStore>();
    LockerContext context;
};

TEST_F(CabinetRealLockerTest, FilesGoIntoTheVolumeAndClosingTheDoorsLocksIt)
{
    model->openDoors();
    model->click(Hit::of(Hit::Kind::locker), 1);
    ASSERT_TRUE(waitForState(State::unlocked));
    ASSERT_TRUE(locker().isMounted());

    const QString passport = scratch.write(QStringLiteral("Desk/passport.pdf"), "secret");
    finish(model->receive(Incoming::Files{{passport}, {}}, false, DropTarget::locker()));
    EXPECT_FALSE(QFileInfo::exists(passport));
    EXPECT_EQ(Scratch::read(mountPoint() + QStringLiteral("/passport.pdf")), "secret");
    EXPECT_EQ(model->bubbles().message()->text, CabinetDrops::lockerNote);
    EXPECT_EQ(locker().store().files().size(), 1);

    model->pointer().setSelected(mountPoint() + QStringLiteral("/passport.pdf"));
    model->closeDoors();
    ASSERT_TRUE(waitForState(State::locked));
    EXPECT_FALSE(locker().isMounted());
    EXPECT_FALSE(model->pointer().selected());
    EXPECT_FALSE(Scratch::names(mountPoint()).contains(QStringLiteral("passport.pdf"))) << "nothing in the clear";

    const QString visa = scratch.write(QStringLiteral("Desk/visa.pdf"));
    finish(model->receive(Incoming::Files{{visa}, {}}, false, DropTarget::locker()));
    EXPECT_TRUE(QFileInfo::exists(visa)) << "a drop after locking stays where it was";
    EXPECT_EQ(model->bubbles().message()->text, CabinetDrops::lockerNotOpen);
}

// The welcome tour's cabinet shows its locker open over the user's root while the user's own
// locker really is open: a file dropped on the tour's locker stays where it was, and nothing under
// the root, the papers folder or the open volume is made or changed.
TEST_F(CabinetRealLockerTest, ADropOnAPreviewsOpenLockerPlacesNothingEvenWhileTheRealOneIsOpen)
{
    remake(std::make_unique<Locker>(State::unlocked, QList<ShelfFile>{}, context.root));
    Locker real(context);
    awaitTask(real.unlock());
    ASSERT_TRUE(real.isMounted());
    QFile inside(mountPoint() + QStringLiteral("/lease.pdf"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("lease");
    inside.close();
    model->openDoors();
    ASSERT_TRUE(model->compartment().isOpen());

    const QString passport = scratch.write(QStringLiteral("Desk/passport.pdf"), "secret");
    const std::string rootBefore = tree(root.path());
    const std::string papersBefore = tree(papers());
    for (const bool copy : {false, true}) {
        finish(model->receive(Incoming::Files{{passport}, {}}, copy, DropTarget::locker()));
        EXPECT_EQ(Scratch::read(passport), "secret") << "copy " << copy;
        EXPECT_EQ(tree(root.path()), rootBefore) << "copy " << copy;
        EXPECT_EQ(tree(papers()), papersBefore) << "copy " << copy;
    }
    EXPECT_TRUE(Scratch::names(mountPoint()).contains(QStringLiteral("lease.pdf")));
    EXPECT_FALSE(Scratch::names(mountPoint()).contains(QStringLiteral("passport.pdf")));
    EXPECT_TRUE(locker().store().files().isEmpty());
    real.lockNow();
}

TEST_F(CabinetRealLockerTest, ClosingTheDoorsWhileItOpensLocksItOnceOpen)
{
    model->openDoors();
    model->lockerClicked();
    ASSERT_EQ(locker().state(), State::unlocking);
    model->closeDoors();
    ASSERT_TRUE(eventually([&] { return locker().state() != State::unlocking; }, 30000));
    ASSERT_TRUE(waitForState(State::locked));
    EXPECT_FALSE(locker().isMounted());
}

// The daemon serving the open volume dies: its mount stays in the table but answers nothing. The
// locker notices on its slow beat or when its papers are read again, detaches the dead mount and
// settles closed, saying why; nothing inside is lost.
TEST_F(CabinetRealLockerTest, AKilledDaemonUnderTheOpenLockerClosesItAndSaysSo)
{
    const struct {
        const char* trigger;
        std::function<void(ManualTicker&)> notice;
    } cases[] = {
        {"the slow beat", [](ManualTicker& beat) { beat.advance(Locker::volumeCheckInterval); }},
        {"a reload of its papers", [this](ManualTicker&) { locker().store().reload(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        auto owned = std::make_unique<ManualTicker>();
        ManualTicker& beat = *owned;
        remake(std::make_unique<Locker>(context, std::move(owned)));
        model->openDoors();
        model->click(Hit::of(Hit::Kind::locker), 1);
        ASSERT_TRUE(waitForState(State::unlocked));
        const QString paper = mountPoint() + QStringLiteral("/passport.pdf");
        QFile file(paper);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("secret"), 6);
        file.close();
        finish(locker().store().reload(false));
        ASSERT_EQ(locker().store().files().size(), 1);
        model->pointer().setSelected(paper);

        awaitTask(locker().checkVolume());
        EXPECT_EQ(locker().state(), State::unlocked) << "a volume that answers stays open";

        ASSERT_EQ(killDaemonsServing(mountPoint()), 1);
        ASSERT_TRUE(eventually([&] { return MountProbe::isDisconnected(mountPoint()); }, 10000));
        EXPECT_TRUE(locker().isMounted()) << "the dead mount is still in the mount table";

        c.notice(beat);
        ASSERT_TRUE(waitForState(State::locked));
        EXPECT_FALSE(locker().isMounted()) << "the dead mount is still in /proc/self/mountinfo";
        EXPECT_TRUE(locker().store().files().isEmpty());
        ASSERT_TRUE(model->bubbles().message());
        EXPECT_EQ(model->bubbles().message()->text, QStringLiteral("The locker closed because its volume stopped answering."));
        EXPECT_FALSE(model->pointer().selected());

        model->click(Hit::of(Hit::Kind::locker), 1);
        ASSERT_TRUE(waitForState(State::unlocked));
        EXPECT_EQ(Scratch::read(paper), "secret");
        model->closeDoors();
        ASSERT_TRUE(waitForState(State::locked));
        // The unmounted daemon ends a moment later; the next case counts only its own.
        ASSERT_TRUE(eventually([&] { return daemonsServing(mountPoint()).isEmpty(); }, 10000)) << "a daemon outlives the lock";
    }
}

} // namespace
