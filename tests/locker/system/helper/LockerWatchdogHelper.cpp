#include "app/Paths.h"
#include "locker/LockerContext.h"
#include "locker/LockerWatchdog.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

#include <unistd.h>

// The hand-out folder as the application keeps it: removed by the watchdog.
void removeCopies()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        QDir(runtime + QStringLiteral("/Tavelin-Handoff")).removeRecursively();
}

// tavelin-watchdog-helper --locker-watchdog PID   watchdog mode, for the root in TAVELIN_ROOT
// tavelin-watchdog-helper --application           starts its watchdog, prints its pid, waits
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
    return 2;
}
