#include "AppFixture.h"

#include "ScopedEnv.h"
#include "app/HarnessParts.h"
#include "dev/HarnessEvent.h"
#include "dev/QuitMonitor.h"
#include "dev/Runner.h"
#include "dev/ScenarioLocker.h"
#include "locker/AwaitTask.h"
#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "locker/LockerWatchdog.h"
#include "platform/system/DbusMock.h"
#include "platform/system/PrivateBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The locker's stretch over a real locker (gocryptfs over FUSE through the disk-image tool) with the
// executable itself as its watchdog, from a cabinet whose doors stand open.
class ScenarioLockerRunTest : public AppFixture {
protected:
    ScenarioLockerRunTest()
        : AppFixture(QStringLiteral(TAVELIN_HDIUTIL_TOOL))
    {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        QCoreApplication::removePostedEvents(QCoreApplication::instance(), HarnessEvent::kind());
        delete Runner::quitMonitor.data();
        Hdiutil::detachNow(context().tool, LockerPlaces::mountPoint(root.path()));
    }

    // The desktop's services the auto-lock hears, played by python-dbusmock on a bus of the test's
    // own that stands in for the system and the session bus: logind with the session, and the
    // freedesktop screen saver.
    void startDesktop()
    {
        const QString login1 = QStringLiteral("org.freedesktop.login1");
        logind = std::make_unique<DbusMock>(testSide, bus.address(), login1, QStringLiteral("/org/freedesktop/login1"),
                                            QStringList{QStringLiteral("--template"), QStringLiteral("logind")});
        ASSERT_TRUE(logind->ready());
        const QDBusMessage added = logind->mock(QStringLiteral("AddSession"),
                                                {QStringLiteral("c1"), QStringLiteral("seat0"), 0u, QStringLiteral("root"), true});
        ASSERT_NE(added.type(), QDBusMessage::ErrorMessage) << added.errorMessage().toStdString();
        const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
        screenSaver = std::make_unique<DbusMock>(testSide, bus.address(), saver, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                 QStringList{QStringLiteral("--session"), saver,
                                                             QStringLiteral("/org/freedesktop/ScreenSaver"), saver});
        ASSERT_TRUE(screenSaver->ready());
    }

    AppDelegate::Setup watchedSetup()
    {
        AppDelegate::Setup watched = setup();
        watched.watchSystem = true;
        watched.lockerContext = [this](LockerContext::Authenticate) {
            LockerContext guarded = context();
            guarded.watchdog = QStringLiteral(TAVELIN_EXECUTABLE);
            return guarded;
        };
        return watched;
    }

    PrivateBus bus;
    QDBusConnection testSide = bus.connect();
    ScopedEnv systemBusEnv{"DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8()};
    ScopedEnv sessionBusEnv{"DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8()};
    ScopedEnv sessionEnv{"XDG_SESSION_ID", QByteArray("c1")};
    std::unique_ptr<DbusMock> logind;
    std::unique_ptr<DbusMock> screenSaver;
    QTemporaryDir runtime;
    // The watchdog finds the root and the handed-out copies where the application does.
    ScopedEnv rootEnv{"TAVELIN_ROOT", QFile::encodeName(root.path())};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
};

TEST_F(ScenarioLockerRunTest, EveryCheckPassesAndTheRunEndsWithTheQuitNoteAndTheSummary)
{
    startDesktop();
    AppDelegate delegate(watchedSetup());
    delegate.start();
    delegate.model()->openDoors();
    QDir().mkpath(scratch.filePath(QStringLiteral("out")));
    Runner runner(scratch.filePath(QStringLiteral("out")), root.path(),
                  [&delegate](const QString& label) { return harnessPart(delegate, label); }, nullptr);
    awaitTask(ScenarioLocker::run(runner));

    const QStringList expected{
        QStringLiteral("PASS  E14  locker: set up, locked, key saved in the keyring"),
        QStringLiteral("PASS  E14  locker: menu now says Open Locker"),
        QStringLiteral("PASS  E15  locker: open"),
        QStringLiteral("PASS  E15  locker: mounted privately (owners honoured, top folder 0700)"),
        QStringLiteral("PASS  E15  locker: a watchdog stands by while it's open"),
        QStringLiteral("PASS  E15  locker: drop onto the open locker accepted"),
        QStringLiteral("PASS  E15  locker: papers inside the encrypted image"),
        QStringLiteral("PASS  E15  locker: dragging a paper out hands over a copy outside the image"),
        QStringLiteral("PASS  E16  locker: shutting the doors locks it"),
        QStringLiteral("PASS  E16  locker: the handed-out copy still reads"),
        QStringLiteral("PASS  E16  locker: the watchdog stands down once it's locked"),
        QStringLiteral("PASS  E17  locker: the screen locking locks it (logind Lock, real AutoLock)"),
        QStringLiteral("PASS  E17  locker: the screen saver starting locks it (ScreenSaver ActiveChanged, real AutoLock)"),
        QStringLiteral("PASS  E17  locker: the system going to sleep locks it (logind PrepareForSleep, real AutoLock)"),
        QStringLiteral("PASS  E17  locker: another user taking the seat locks it (logind session no longer Active, real AutoLock)"),
        QStringLiteral("PASS  E18  menu: Lock Locker locks it"),
        QStringLiteral("PASS  E19  Esc closes the doors"),
        QStringLiteral("NOTE  quitting with the locker open; the harness checks it's detached after exit"),
        QStringLiteral("SUMMARY  ALL PASS"),
    };
    EXPECT_EQ(runner.lines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_TRUE(QFile::exists(QDir(runner.out()).filePath(QStringLiteral("01-locker-locked.png"))));
    EXPECT_TRUE(QFile::exists(QDir(runner.out()).filePath(QStringLiteral("02-locker-open.png"))));

    // Left open for the quit: this test closes it instead, which also ends the watchdog.
    Locker& locker = delegate.model()->locker();
    EXPECT_EQ(locker.state(), Locker::State::unlocked);
    locker.lockNow();
    EXPECT_FALSE(locker.isMounted());
    ASSERT_NE(locker.watchdog(), nullptr);
    EXPECT_FALSE(locker.watchdog()->isRunning());
}

} // namespace
