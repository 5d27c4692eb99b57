#include "app/TavelinApp.h"

#include "BuildConfig.h"
#include "app/AppDelegate.h"
#include "app/HarnessParts.h"
#include "desktop/ApplicationIcon.h"
#include "dev/CabinetShots.h"
#include "dev/DMGBackground.h"
#include "dev/E2ERun.h"
#include "dev/IconRender.h"
#include "dev/RenderMode.h"
#include "dev/Runner.h"
#include "dev/SitePlates.h"
#include "dev/WelcomeShots.h"
#include "files/Handoff.h"
#include "locker/LockerContext.h"
#include "locker/LockerWatchdog.h"
#include "paths/Paths.h"
#include "platform/keyring/LibsecretLibrary.h"
#include "platform/processes/HeapTrim.h"
#include "platform/processes/SingleInstance.h"
#include "platform/settings/DesktopEntry.h"
#include "platform/volumes/MountTable.h"
#include "platform/volumes/VolumeEject.h"
#include "platform/x11/DisplayServer.h"
#include "release/AppMover.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <limits>

namespace TavelinApp {
namespace {

// The argument after the first occurrence of the option, or none.
std::optional<QString> after(const QStringList& arguments, qsizetype index)
{
    if (index < 0 || index + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(index + 1);
}

void say(const QString& sentence)
{
    std::fprintf(stderr, "%s\n", sentence.toLocal8Bit().constData());
}

// The tools that draw the site's layers, the tour's pages, the icon and the installer background; none for
// another option. Whether every file was written.
std::optional<bool> runPictureTool(const Render& render, const QString& folder)
{
    if (render.option == QStringLiteral("--site-plates"))
        return SitePlates::render(folder);
    if (render.option == QStringLiteral("--welcome-shots"))
        return WelcomeShots::render(folder);
    if (render.option == QStringLiteral("--dmg-background"))
        return DMGBackground::render(folder);
    if (render.option == QStringLiteral("--icon"))
        return IconRender::render(folder);
    return std::nullopt;
}

// A render tool draws into its folder and ends; a picture it could not write fails the run.
int runRender(const Render& render, int argc, char** argv)
{
    RenderMode mode(argc, argv);
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(render.folder));
    if (render.option == QStringLiteral("--cabinet-shots"))
        return CabinetShots::render(folder) ? 0 : 1;
    if (const auto complete = runPictureTool(render, folder))
        return *complete ? 0 : 1;
    say(QStringLiteral("Tavelin can't run %1 yet: this render tool is not part of this build.").arg(render.option));
    return 1;
}

// The harness's run, started once the event loop serves the launch.
struct HarnessRun {
    E2E::Run run;
    std::unique_ptr<Runner> runner;
    std::optional<QCoro::Task<>> task;

    void startAfterLaunch(const AppDelegate& delegate)
    {
        QObject::connect(&delegate, &AppDelegate::settled, &delegate, [this, &delegate] { startSoon(delegate); },
                         Qt::SingleShotConnection);
    }

    void startSoon(const AppDelegate& delegate)
    {
        QTimer::singleShot(std::chrono::milliseconds(400), [this, &delegate] {
            runner = std::make_unique<Runner>(run.out, run.root,
                                              [&delegate](const QString& label) { return harnessPart(delegate, label); });
            if (run.mode == E2E::Mode::full)
                task.emplace(runner->full());
            else if (run.mode == E2E::Mode::crash)
                task.emplace(runner->crash());
            else if (run.mode == E2E::Mode::perf)
                task.emplace(runner->perf());
            else if (run.mode == E2E::Mode::menu)
                task.emplace(runner->menuBench());
        });
    }
};

LockerContext harnessLockerContext(const std::shared_ptr<const LibsecretLibrary>& keyringLibrary)
{
    return E2E::lockerContext(LockerContext::application(Paths::devRoot(), nullptr, keyringLibrary));
}

// The harness prepares its scratch root before anything else; none when it refused (already said).
std::variant<E2E::Run, int> prepareHarness(const Harness& harness,
                                           [[maybe_unused]] const std::shared_ptr<const LibsecretLibrary>& keyringLibrary)
{
#ifdef TAVELIN_E2E
    if (const auto refusal = E2E::refusal(harness.option, Paths::devRoot(), QDir::homePath())) {
        say(*refusal);
        return E2E::Refusal::status;
    }
    const auto mode = E2E::modeOf(harness.option);
    const auto prepared = E2E::prepare(*mode, harness.option, E2E::outFolder(harness.folder),
                                       harnessLockerContext(keyringLibrary),
                                       QDir::homePath());
    if (const auto* refusal = std::get_if<E2E::Refusal>(&prepared)) {
        say(refusal->sentence);
        return E2E::Refusal::status;
    }
    return std::get<E2E::Run>(prepared);
#else
    say(QStringLiteral("Tavelin can't run %1: the test harness is not part of this build.").arg(harness.option));
    return 1;
#endif
}

[[noreturn]] void runWatchdog(const Watchdog& watchdog, std::shared_ptr<const LibsecretLibrary> keyringLibrary)
{
    const LockerContext context = LockerContext::application(Paths::devRoot(), nullptr, std::move(keyringLibrary));
    LockerWatchdog::watch(watchdog.pid, context, Handoff::purge);
}

int runEject(const Eject& eject, int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return VolumeEject::runHelper(eject.arguments, MountTable::read, QDBusConnection::systemBus());
}

// The first copy of this user and root, holding the name for as long as it runs; or the status to end with
// when a running copy answered (0, it shows its cabinet) or none can be sure to be the only one (1, said).
std::variant<std::unique_ptr<SingleInstance>, int> claimFirst()
{
    const auto place = SingleInstance::place(Paths::devRoot());
    if (const auto* failure = std::get_if<SingleInstance::Failure>(&place)) {
        say(failure->sentence);
        return 1;
    }
    auto claim = SingleInstance::claim(std::get<SingleInstance::Place>(place));
    if (std::holds_alternative<SingleInstance::Reached>(claim))
        return 0;
    if (const auto* failure = std::get_if<SingleInstance::Failure>(&claim)) {
        say(failure->sentence);
        return 1;
    }
    return std::move(std::get<std::unique_ptr<SingleInstance>>(claim));
}

int launch(int argc, char** argv, std::optional<HarnessRun> harness,
           const std::shared_ptr<const LibsecretLibrary>& keyringLibrary)
{
    if (!DisplayServer::available()) {
        say(QStringLiteral("Tavelin needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set."));
        return 1;
    }
    // Before the application object: a later launch only asks the running copy and ends.
    auto first = claimFirst();
    if (const int* status = std::get_if<int>(&first))
        return *status;
    const auto instance = std::move(std::get<std::unique_ptr<SingleInstance>>(first));
    DisplayServer::preferX11();
    HeapTrim::returnLargeBlocksAtOnce();
    QApplication application(argc, argv);
    // The application's name is the class of its windows' WM_CLASS, which docks match to the desktop entry.
    QApplication::setApplicationName(DesktopEntry::windowClass);
    QApplication::setDesktopFileName(QString::fromLatin1(BuildConfig::appId));
    QApplication::setQuitOnLastWindowClosed(false);

    // Holding the name but not listening yet: the moved copy, once started, waits until this one has
    // ended and becomes the first.
    if (AppMover::offerIfNeeded(AppMover::Offer::application(harness.has_value())))
        return 0;
    if (!instance->listen())
        say(QStringLiteral("Tavelin couldn't listen at %1; a later launch won't reach this one.").arg(instance->where().socket));
    AppDelegate::Setup setup = AppDelegate::Setup::application(keyringLibrary);
    if (harness) { // only the check of the user is replaced
        setup.lockerContext = [keyringLibrary](const LockerContext::Authenticate&) {
            return harnessLockerContext(keyringLibrary);
        };
        setup.scripted = true;
    }
    AppDelegate delegate(std::move(setup));
    QObject::connect(instance.get(), &SingleInstance::activated, &delegate, &AppDelegate::reopen);
    // Drawn once the panel is on screen: the panel, a tool window, shows no icon.
    QObject::connect(&delegate, &AppDelegate::settled, &delegate, [] {
        QApplication::setWindowIcon(ApplicationIcon::make(QString::fromLatin1(BuildConfig::appId)));
    }, Qt::SingleShotConnection);
    delegate.didFinishLaunching();
    if (harness)
        harness->startAfterLaunch(delegate);
    return QApplication::exec();
}

} // namespace

std::optional<qint32> parsePid(const QString& text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    // toLongLong takes the sign itself; more digits than fit a 64-bit value fail there too.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

QString defaultFolder(const QString& option)
{
    if (harnessOptions.contains(option))
        return QStringLiteral("e2e");
    return option.mid(2);
}

Decision decide(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return Launch{};
    // Only as the first argument: everything after it, the volume's path too, is the helper's.
    if (arguments.size() > 1 && arguments.at(1) == VolumeEject::option)
        return Eject{arguments.mid(2)};
    if (const auto text = after(arguments, arguments.indexOf(QStringLiteral("--locker-watchdog")))) {
        if (const auto pid = parsePid(*text))
            return Watchdog{*pid};
    }
    for (const QString& option : renderOptions) {
        const qsizetype index = arguments.indexOf(option);
        if (index >= 0)
            return Render{option, after(arguments, index).value_or(defaultFolder(option))};
    }
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (harnessOptions.contains(arguments.at(index)))
            return Harness{arguments.at(index), after(arguments, index).value_or(defaultFolder(arguments.at(index)))};
    }
    return Launch{};
}

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Decision decision = decide(arguments);
    // The process's one libsecret, handed to every key store; loaded only when one asks the keyring.
    const auto keyringLibrary = std::make_shared<const LibsecretLibrary>();
    if (const auto* watchdog = std::get_if<Watchdog>(&decision))
        runWatchdog(*watchdog, keyringLibrary);
    if (const auto* eject = std::get_if<Eject>(&decision))
        return runEject(*eject, argc, argv);
    if (const auto* render = std::get_if<Render>(&decision))
        return runRender(*render, argc, argv);
    std::optional<HarnessRun> run;
    if (const auto* harness = std::get_if<Harness>(&decision)) {
        auto prepared = prepareHarness(*harness, keyringLibrary);
        if (const int* status = std::get_if<int>(&prepared))
            return *status;
        run.emplace(HarnessRun{std::get<E2E::Run>(std::move(prepared)), nullptr, std::nullopt});
    }
    return launch(argc, argv, std::move(run), keyringLibrary);
}

} // namespace TavelinApp
