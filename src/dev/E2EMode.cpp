/*
 * Maps a command-line option to its run by exact, case-sensitive comparison, so "--e2e=1" or
 * "--E2E" gives none.
 */
#include "dev/E2EMode.h"

namespace E2E {

std::optional<Mode> modeOf(const QString& option)
{
    if (option == QStringLiteral("--e2e"))
        return Mode::full;
    if (option == QStringLiteral("--e2e-crash"))
        return Mode::crash;
    if (option == QStringLiteral("--perf"))
        return Mode::perf;
    if (option == QStringLiteral("--menu-bench"))
        return Mode::menu;
    return std::nullopt;
}

} // namespace E2E
