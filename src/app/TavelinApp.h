#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The one executable's purposes, chosen from the command line alone before any window, settings
// or event loop exists: the application itself, the locker's watchdog, the helper that unmounts
// the volume a moved copy came from, the developer render tools and the end-to-end harness (which
// then lets the application start).
namespace TavelinApp {

// Becomes the watchdog of the process with this identifier.
struct Watchdog {
    qint32 pid = 0;
    friend bool operator==(const Watchdog&, const Watchdog&) = default;
};
// Runs a render tool into the folder, then ends.
struct Render {
    QString option;
    QString folder;
    friend bool operator==(const Render&, const Render&) = default;
};
// Prepares the harness in the mode of the option with the folder, then launches.
struct Harness {
    QString option;
    QString folder;
    friend bool operator==(const Harness&, const Harness&) = default;
};
// Unmounts a volume once a process has ended: the arguments after the option.
struct Eject {
    QStringList arguments;
    friend bool operator==(const Eject&, const Eject&) = default;
};
struct Launch {
    friend bool operator==(const Launch&, const Launch&) = default;
};
using Decision = std::variant<Watchdog, Eject, Render, Harness, Launch>;

inline const QStringList renderOptions{QStringLiteral("--cabinet-shots"), QStringLiteral("--site-plates"),
    QStringLiteral("--welcome-shots"), QStringLiteral("--dmg-background"), QStringLiteral("--icon")};
inline const QStringList harnessOptions{QStringLiteral("--e2e"), QStringLiteral("--e2e-crash"), QStringLiteral("--perf"),
    QStringLiteral("--menu-bench")};

// A 32-bit signed decimal integer: an optional single sign, then digits only; none otherwise.
std::optional<qint32> parsePid(const QString& text);

// The decision over the whole argument list, the program's path first.
Decision decide(const QStringList& arguments);

// The default output folder of a render tool (its option without the dashes) or the harness.
QString defaultFolder(const QString& option);

// The process's entry: decides and runs; the exit status.
int main(int argc, char** argv);

} // namespace TavelinApp
