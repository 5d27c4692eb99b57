/*
 * Runs the built executable as separate processes and judges it from outside, by exit status,
 * error output, windows, mounts and files. The fixture gives each test a root, runtime and data
 * folder of its own and passes them on through the environment alone. One helper runs a program to
 * its end, the other starts a copy that stays and waits until its socket appears. A second launch
 * finds the first only with the same root and runtime folder, as the socket's place depends on
 * both. Tests that need windows bring up their own X server, and one adds a window manager to read
 * the panel's stacking.
 */
#include "SampleKey.h"
#include "ScopedEnv.h"
#include "locker/AwaitTask.h"
#include "locker/Hdiutil.h"
#include "locker/LockerPlaces.h"
#include "platform/processes/SingleInstance.h"

#include "platform/system/DiesWithTest.h"
#include "platform/system/Xvfb.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Set by the build, so the tests run that build's own binary and not an installed one.
const QString executable = QStringLiteral(TAVELIN_EXECUTABLE);

// The executable in a scratch root and runtime folder of the test's own.
class ExecutableTest : public ::testing::Test {
protected:
    ExecutableTest()
    {
        QDir().mkpath(runtime());
        // A runtime folder is expected to be open to its owner alone. Qt prints a warning when it
        // is not, and an extra line would upset the tests that count the lines of error output.
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(dataHome());
    }

    QString runtime() const { return temp.filePath(QStringLiteral("run")); }
    QString dataHome() const { return temp.filePath(QStringLiteral("data")); }
    // Unlike the other two folders, this one is not made in the constructor, so the executable
    // meets a root that does not exist yet.
    QString root() const { return temp.filePath(QStringLiteral("root")); }

    QProcessEnvironment environment(const QByteArray& display = {}) const
    {
        // Starts from the surrounding environment so that programs are still found through PATH;
        // only what would lead to the user's own session is replaced or removed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVELIN_ROOT"), root());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        // With this and the platform choice gone, DISPLAY alone decides whether the program finds
        // a screen. An empty display removes that too, which makes the run headless.
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (display.isEmpty())
            environment.remove(QStringLiteral("DISPLAY"));
        else
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        return environment;
    }

    struct Run {
        // Stays at -1 when the program could not be started, crashed or ran out of time, so a
        // check for status 0 fails in those cases.
        int status = -1;
        QString errorOutput;
    };

    Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // Waits at most ten minutes. A program still running then is killed when the QProcess goes
        // out of scope, and the result is the default one with no output.
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    QString socket() const
    {
        // The socket's place is worked out in the test process, so for this call it needs the same
        // runtime folder as the executable.
        ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
        const auto place = SingleInstance::place(root());
        // When no place can be had, the empty path simply counts as a socket that does not exist.
        return std::holds_alternative<SingleInstance::Place>(place) ? std::get<SingleInstance::Place>(place).socket : QString();
    }

    // Starts the first copy and waits until it listens.
    bool startFirst(QProcess& first, const QString& program, const QProcessEnvironment& environment) const
    {
        first.setProcessEnvironment(environment);
        // The output of the lasting copy goes straight into the test's log, since nothing here
        // reads it.
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(program);
        // Waiting also ends when the process has stopped, so a failed start returns false at once
        // and not after ten minutes. The state is asked again afterwards because the socket alone
        // does not show that the process still runs.
        return QTest::qWaitFor([&] { return QFileInfo::exists(socket()) || first.state() == QProcess::NotRunning; }, 600000)
            && first.state() == QProcess::Running;
    }

    // Belongs to the fixture, so the folder is removed only after the test body's own processes
    // have been destroyed.
    QTemporaryDir temp;
};

// openbox on a test's own display, so that _NET_WM_STATE requests take effect as on a desktop.
class WindowManager {
public:
    explicit WindowManager(const Xvfb& x)
        : x_(x)
    {
        dieWithTest(process_);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The display is set for this process alone, so openbox manages the test's server and
        // leaves the desktop's own alone.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display()));
        process_.setProcessEnvironment(environment);
        // openbox says why it could not start on its standard output.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    }
    ~WindowManager()
    {
        // Waits after the kill so that openbox is gone before the display it runs on; the tests
        // declare the server first, so it is destroyed last.
        process_.kill();
        process_.waitForFinished(10000);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Once it names itself the window manager on the root window; false at once when it ended.
    bool ready() const
    {
        // xprop prints "window id # 0x..." for a property that is set and no number sign for a
        // missing one, so the sign shows that the property is there.
        const auto named = [this] { return property(QStringLiteral("-root"), "_NET_SUPPORTING_WM_CHECK").contains(u'#'); };
        return QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning || named(); }, 30000)
            && process_.state() != QProcess::NotRunning;
    }

    // The windows it manages.
    QStringList windows() const
    {
        // For "window id # 0x400003, 0x600007" this yields two identifiers. With no managed
        // windows, or with the property missing, the list is empty.
        static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
        QStringList ids;
        for (const auto& match : id.globalMatch(property(QStringLiteral("-root"), "_NET_CLIENT_LIST")))
            ids.append(match.captured());
        return ids;
    }

    // The managed window whose state holds this one; empty when none does.
    QString windowInState(const QString& state) const
    {
        // Asks xprop once for the list and once more for each window until one fits; if several
        // hold the state, the first in the list is returned.
        for (const QString& window : windows()) {
            if (states(window).contains(state))
                return window;
        }
        return {};
    }

    // What openbox has printed, for a test that found it not ready.
    std::string output()
    {
        // Both channels are merged, so errors are included. Reading uses the output up: a second
        // call returns only what came since.
        return process_.readAll().toStdString();
    }

    QStringList states(const QString& window) const
    {
        const QString line = property(QStringLiteral("-id"), "_NET_WM_STATE", window);
        // "_NET_WM_STATE(ATOM) = _NET_WM_STATE_BELOW, _NET_WM_STATE_STICKY" becomes two names
        // without spaces or line end. A window without the property gives a line with no equals
        // sign and so an empty list.
        return line.section(u'=', 1).split(u',', Qt::SkipEmptyParts).replaceInStrings(QRegularExpression(QStringLiteral("\\s")), QString());
    }

private:
    // Builds "-root NAME" or "-id WINDOW NAME" for xprop; the window is left out when empty.
    QString property(const QString& where, const char* name, const QString& window = {}) const
    {
        QStringList arguments{where};
        if (!window.isEmpty())
            arguments.append(window);
        arguments.append(QString::fromLatin1(name));
        return x_.output(QStringLiteral("xprop"), arguments);
    }

    // Only a reference, so the server must outlive this object.
    const Xvfb& x_;
    QProcess process_;
};

// Only a build with the harness has it to refuse.
#ifdef TAVELIN_E2E
TEST_F(ExecutableTest, AHarnessWithoutRootEndsWithStatusTwoAndOneSentence)
{
    QProcessEnvironment noRoot = environment();
    // The fixture always sets the root, so it has to be taken out again here. No display is given
    // either, so the refusal must come without a screen.
    noRoot.remove(QStringLiteral("TAVELIN_ROOT"));
    const Run harness = run(executable, {QStringLiteral("--e2e")}, noRoot);
    EXPECT_EQ(harness.status, 2);
    EXPECT_EQ(harness.errorOutput, QStringLiteral("--e2e needs TAVELIN_ROOT pointing at a scratch folder.\n"));
}
#endif

TEST_F(ExecutableTest, AHeadlessStartEndsWithAStatusAndOneSentence)
{
    const Run headless = run(executable, {}, environment());
    // A run that crashed or did not end also has a status other than zero, but its output is
    // empty, so the line count below still fails.
    EXPECT_NE(headless.status, 0);
    EXPECT_EQ(headless.errorOutput.count(u'\n'), 1) << headless.errorOutput.toStdString();
}

// Libraries most runs never use are left to modules beside the executable, each loaded on first
// use: a start loads none of them (Qt's PDF library, OpenSSL's libcrypto, Qt's network library).
TEST_F(ExecutableTest, TheExecutableNeedsNoLibraryOfItsModulesAndEachLiesBesideIt)
{
    const auto libraries = [](const QString& file) {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {file});
        // ldd lists indirect libraries too, so one pulled in through another library is also
        // found. If ldd fails, the result is empty.
        return ldd.waitForFinished(60000) && ldd.exitCode() == 0 ? QString::fromUtf8(ldd.readAllStandardOutput()) : QString();
    };
    const struct {
        const char* module;
        // Each without ".so"; the first is the one the module links, the rest come with it.
        const char* libraries;
    } modules[] = {
        {"tavelin-pdf", "libQt6Pdf"},
        {"tavelin-crypto", "libcrypto"},
        {"tavelin-network", "libQt6Network libgssapi_krb5 libkrb5 libk5crypto libcom_err libkrb5support libkeyutils libresolv libproxy"},
    };
    const QString ours = libraries(executable);
    // Guards the loop below: an empty listing would contain none of the libraries and let each of
    // those checks pass for nothing.
    ASSERT_TRUE(ours.contains(QStringLiteral("libQt6Widgets.so"))) << ours.toStdString();
    for (const auto& m : modules) {
        const QStringList theirs = QString::fromLatin1(m.libraries).split(u' ');
        for (const QString& library : theirs)
            // Matched from the name's start: "libk5crypto.so" is not "libcrypto.so".
            EXPECT_FALSE(ours.contains(u'\t' + library + QStringLiteral(".so"))) << library.toStdString() << "\n" << ours.toStdString();
        const QString module = QFileInfo(executable).absolutePath() + u'/' + QString::fromLatin1(m.module) + QStringLiteral(".so");
        // Shows that the module exists under this name and really links its library. Without it, a
        // module that is missing would go unnoticed.
        EXPECT_TRUE(libraries(module).contains(theirs.first() + QStringLiteral(".so"))) << module.toStdString();
    }
}

TEST_F(ExecutableTest, ASecondLaunchReachesTheFirstAndEndsWithSuccess)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty());
    QProcess first;
    ASSERT_TRUE(startFirst(first, executable, environment(x.display())));

    // The same environment means the same root and runtime folder, which is what lets this launch
    // find the first.
    const Run second = run(executable, {}, environment(x.display()));
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy stays";

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(60000));
    // terminate() sends SIGTERM. A normal exit with code 0 shows that the program handled it and
    // closed in order, as an unhandled signal would count as a crash.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// Launching Tavelin again while it runs brings the cabinet up above every window, as the panel's
// _NET_WM_STATE shows the window manager.
TEST_F(ExecutableTest, ASecondLaunchRaisesTheRunningCopysCabinetAboveAllWindows)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty());
    // Up before Tavelin starts, so that a manager is there to act on the panel's state requests.
    WindowManager windowManager(x);
    ASSERT_TRUE(windowManager.ready()) << "openbox: " << windowManager.output();
    QProcess first;
    ASSERT_TRUE(startFirst(first, executable, environment(x.display())));
    const auto below = QStringLiteral("_NET_WM_STATE_BELOW");
    const auto above = QStringLiteral("_NET_WM_STATE_ABOVE");
    QString panel;
    // The identifier is stored from within the wait, so the rest of the test follows this same
    // window even after its state changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(panel = windowManager.windowInState(below)).isEmpty(); }, 60000))
        << "the panel rests below the other windows";
    EXPECT_FALSE(windowManager.states(panel).contains(above));

    EXPECT_EQ(run(executable, {}, environment(x.display())).status, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowManager.states(panel).contains(above); }, 60000))
        << windowManager.states(panel).join(u' ').toStdString();
    // Being above is not enough: the two states contradict each other, so the old one must have
    // been taken away.
    EXPECT_FALSE(windowManager.states(panel).contains(below));

    first.terminate();
    EXPECT_TRUE(first.waitForFinished(60000));
}

TEST_F(ExecutableTest, TheWatchdogWithAnIdentifierOfZeroOrLessClosesTheLockerAtOnce)
{
    const DiskImageTool tool{QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
    // Prepares by hand what the application would have made: the support folder, the bundle and
    // the mount point.
    Paths::makeSupport(root());
    awaitTask(Hdiutil::create(tool, LockerPlaces::bundle(root()), sampleKey));
    QDir().mkpath(LockerPlaces::mountPoint(root()));
    for (const QString& pid : {QStringLiteral("0"), QStringLiteral("-1")}) {
        SCOPED_TRACE(pid.toStdString());
        // Attached anew in each round, because the round before should have closed it.
        awaitTask(Hdiutil::attach(tool, LockerPlaces::bundle(root()), LockerPlaces::mountPoint(root()), sampleKey));
        ASSERT_TRUE(LockerPlaces::isMounted(root()));
        // Runs without a display, so the watchdog has to do its work without a screen.
        EXPECT_EQ(run(executable, {QStringLiteral("--locker-watchdog"), pid}, environment()).status, 0);
        EXPECT_FALSE(LockerPlaces::isMounted(root()));
    }
    // Leaves nothing mounted inside the scratch folder, which is about to be removed, even if a
    // check above failed.
    Hdiutil::detachNow(tool, LockerPlaces::mountPoint(root()));
}

TEST_F(ExecutableTest, ScriptsRunStartsTavelinAndASecondRunReachesIt)
{
    Xvfb x;
    ASSERT_FALSE(x.display().isEmpty());
    // The qualified call is needed because the new variable hides the fixture's function of the
    // same name from its own initialiser on.
    QProcessEnvironment environment = this->environment(x.display());
    environment.insert(QStringLiteral("TAVELIN_BUILD_DIR"), QStringLiteral(TAVELIN_BUILD_DIR));
    const QString script = QStringLiteral(TAVELIN_SOURCE_DIR "/scripts/run");
    QProcess first;
    ASSERT_TRUE(startFirst(first, script, environment));
    // The first copy is listening by now, so the script must have written the desktop entry before
    // that.
    EXPECT_TRUE(QFileInfo::exists(dataHome() + QStringLiteral("/applications/app.tavelin.Tavelin.desktop")));
    // The desktop entry's icon, drawn by the icon mode, in each size of the icon theme.
    for (const int size : {48, 128, 256, 512}) {
        const QString icon = dataHome() + QStringLiteral("/icons/hicolor/%1x%1/apps/app.tavelin.Tavelin.png").arg(size);
        // A missing or unreadable file loads as an image of size 0 by 0, so this one comparison
        // covers both the file's presence and its size.
        EXPECT_EQ(QImage(icon).size(), QSize(size, size)) << icon.toStdString();
    }

    // Goes through the script again, which must pass on the status of the copy that reached the
    // first.
    const Run second = run(script, {}, environment);
    EXPECT_EQ(second.status, 0) << second.errorOutput.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate(); // scripts/run became Tavelin itself
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);

    QProcessEnvironment headless = environment;
    // Everything else stays as it was, so only the missing display can make this run fail.
    headless.remove(QStringLiteral("DISPLAY"));
    const Run without = run(script, {}, headless);
    EXPECT_NE(without.status, 0);
    // The single line is counted over the script and the program together, so the script may add
    // none of its own.
    EXPECT_EQ(without.errorOutput.count(u'\n'), 1) << without.errorOutput.toStdString();
}

} // namespace
