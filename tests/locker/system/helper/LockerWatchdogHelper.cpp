#include "locker/Locker.h"
#include "locker/LockerContext.h"
#include "locker/LockerWatchdog.h"
#include "paths/Paths.h"
#include "platform/keyring/LibsecretLibrary.h"
#include "platform/keyring/LibsecretStore.h"
#include "platform/model/UserError.h"

#include "../../MemorySecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

// The hand-out folder as the application keeps it: removed by the watchdog.
void removeCopies()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        QDir(runtime + QStringLiteral("/Tavelin-Handoff")).removeRecursively();
}

const QString testKey = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");

// The locker of TAVELIN_ROOT as the application makes it, this executable its watchdog.
LockerContext applicationContext(const char* self, std::shared_ptr<SecretStore> keyring)
{
    LockerContext context;
    context.root = Paths::devRoot();
    context.keyring = std::move(keyring);
    context.authenticate = [](QString) -> QCoro::Task<> { co_return; };
    context.tool = {QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
    context.watchdog = QString::fromLocal8Bit(self);
    return context;
}

// Makes the locker once the event loop exists, runs one of its tasks and prints the sentence it
// failed with, or "done".
int runAndReport(int argc, char** argv, const std::function<QCoro::Task<>(Locker&)>& run,
                 std::shared_ptr<SecretStore> keyring)
{
    QCoreApplication application(argc, argv);
    Locker locker(applicationContext(argv[0], std::move(keyring)));
    auto report = [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
            std::printf("done\n");
        } catch (...) {
            std::printf("%s\n", UserError::sentenceOf(std::current_exception()).toUtf8().constData());
        }
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    QTimer::singleShot(0, &locker, [&] { QCoro::Task<> running = report(run(locker)); });
    return application.exec();
}

// tavelin-watchdog-helper --locker-watchdog PID   watchdog mode, for the root in TAVELIN_ROOT
// tavelin-watchdog-helper --application           starts its watchdog, prints its pid, waits
// tavelin-watchdog-helper --opening               opens the locker of TAVELIN_ROOT with the test key
// tavelin-watchdog-helper --create-in-keyring     makes a locker there, its key in the user's keyring
// tavelin-watchdog-helper --open-from-keyring     opens it with the key from the user's keyring
int main(int argc, char** argv)
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (arguments.size() == 2 && arguments[0] == LockerWatchdog::option) {
        bool ok = false;
        const qint32 pid = arguments[1].toInt(&ok);
        LockerContext context;
        context.root = Paths::devRoot();
        context.tool = {QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt};
        if (ok)
            LockerWatchdog::watch(pid, context, removeCopies);
        return 2;
    }
    if (arguments == QStringList{QStringLiteral("--application")}) {
        LockerWatchdog watchdog(QString::fromLocal8Bit(argv[0]));
        watchdog.start();
        std::printf("%lld\n", static_cast<long long>(watchdog.childPid().value_or(-1)));
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (arguments == QStringList{QStringLiteral("--opening")}) {
        auto keys = std::make_shared<MemorySecretStore>();
        keys->items.insert(Paths::keychainService(Paths::devRoot()) + QStringLiteral("/recovery-key"), testKey);
        return runAndReport(argc, argv, [](Locker& locker) { return locker.unlock(); }, keys);
    }
    if (arguments == QStringList{QStringLiteral("--create-in-keyring")})
        return runAndReport(argc, argv, [](Locker& locker) { return locker.create(testKey); },
                            std::make_shared<LibsecretStore>(std::make_shared<const LibsecretLibrary>()));
    if (arguments == QStringList{QStringLiteral("--open-from-keyring")})
        return runAndReport(argc, argv, [](Locker& locker) { return locker.unlock(); },
                            std::make_shared<LibsecretStore>(std::make_shared<const LibsecretLibrary>()));
    return 2;
}
