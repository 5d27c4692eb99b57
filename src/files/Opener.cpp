/*
 * Decides what opening a paper does, then has the workspace do it. actionFor settles the cases in
 * order: a link file first, then whatever couldRun finds runnable, then all the rest. open() hands
 * the chosen URL or path to the Workspace, so the decision itself can be had without opening
 * anything.
 */
#include "files/Opener.h"

#include "platform/desktop/Workspace.h"
#include "platform/drops/WebUrl.h"
#include "platform/files/Webloc.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <array>

namespace Opener {
namespace {

// Types the desktop would run rather than show.
constexpr std::array launcherTypes{
    "application/x-executable",     "application/x-sharedlib",      "application/x-pie-executable",
    "application/x-desktop",        "application/x-shellscript",    "application/x-ms-dos-executable",
    "application/x-msdownload",     "application/vnd.appimage",     "application/x-java-archive",
};

bool isLauncherType(const QMimeType& type)
{
    if (!type.isValid())
        return false;
    // Ancestors count too, so a type the MIME database derives from a listed one is caught without
    // being listed itself.
    QStringList names = type.allAncestors();
    names.prepend(type.name());
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return std::any_of(launcherTypes.begin(), launcherTypes.end(),
                           [&](const char* launcher) { return name == QLatin1StringView(launcher); });
    });
}

bool couldRun(const QFileInfo& info)
{
    // Settled first, so that a folder named "notes.desktop" opens as a folder instead of meeting
    // the suffix test below.
    if (info.isDir())
        return false;
    if (info.isFile() && (info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)))
        return true;
    if (info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0)
        return true;
    const QMimeDatabase database;
    // Either answer is enough: a shell script saved as "notes.txt" without an execute bit passes
    // by its name, but its "#!" line gives it away by contents.
    return isLauncherType(database.mimeTypeForFile(info, QMimeDatabase::MatchExtension))
        || isLauncherType(database.mimeTypeForFile(info, QMimeDatabase::MatchContent));
}

} // namespace

Action actionFor(const QString& path)
{
    const QFileInfo info(path);
    const Action reveal{Action::Kind::reveal, QUrl(), path};
    if (info.suffix().compare(u"webloc", Qt::CaseInsensitive) == 0 && !info.isDir()) {
        const std::optional<QUrl> url = Webloc::read(path);
        if (url && WebUrl::isWeb(*url))
            return Action{Action::Kind::open, *url, QString()};
        return reveal;
    }
    if (couldRun(info))
        return reveal;
    return Action{Action::Kind::open, QUrl::fromLocalFile(path), QString()};
}

void open(const QString& path, Workspace& workspace)
{
    const Action action = actionFor(path);
    if (action.kind == Action::Kind::open)
        workspace.open(action.url);
    else
        workspace.reveal(action.path);
}

} // namespace Opener
