/*
 * Brings a scratch root to a known state before a run. prepare() asks refusal() first and changes
 * nothing when it gets a sentence back; after that it detaches, deletes, seeds and makes the
 * report folder, in that order. Deletions go through the root's real path, so that a link cannot
 * lead them elsewhere. lockerContext() stands apart and only derives the context for the runs.
 */
#include "dev/E2ERun.h"

#include "dev/ScratchRoot.h"
#include "locker/Hdiutil.h"
#include "locker/LockerKey.h"
#include "locker/LockerPlaces.h"
#include "paths/Paths.h"
#include "platform/files/FileOps.h"
#include "platform/files/ScratchTree.h"
#include "platform/settings/DefaultsStore.h"

#include <QDir>

namespace E2E {
namespace {

// Everything a run may leave, relative to the root; the development settings last.
QStringList leftovers(const QString& root)
{
    return {QStringLiteral("Tavelin"), QStringLiteral("Application Support/Tavelin"), QStringLiteral("Desktop"),
            QDir(root).relativeFilePath(Paths::defaultsPath(root))};
}

// Only what lies inside the root's real path (`real`): a link in the root may lead to the user's
// own open locker, which is never touched.
void detachLeftLocker(const LockerContext& context, const QString& real)
{
    const QString mountPoint = LockerPlaces::mountPoint(context.root);
    if (LockerPlaces::isMounted(context.root) && ScratchTree::holds(real, mountPoint))
        Hdiutil::detachNow(context.tool, mountPoint);
    for (const QString& device : Hdiutil::attachedDevices(context.tool, LockerPlaces::bundle(context.root))) {
        if (!ScratchTree::holds(real, device))
            continue;
        try {
            // A plain detach comes first; only when it throws is the device detached with -force,
            // which does not wait for files still open on it.
            Hdiutil::runSync(context.tool, {QStringLiteral("detach"), QStringLiteral("-quiet"), device});
        } catch (...) {
            try {
                Hdiutil::runSync(context.tool, {QStringLiteral("detach"), QStringLiteral("-quiet"), device, QStringLiteral("-force")});
            } catch (...) {
                // The next device still gets its turn.
            }
        }
    }
}

void seedFirstRun(const Paths::Root& root)
{
    const auto defaults = Paths::defaults(root);
    for (const char* key : {"firstRunDone", "firstDropDone", "lockerOfferDone", "bindersSeeded"})
        defaults->setValue(QString::fromLatin1(key), true);
}

} // namespace

QString outFolder(const QString& given)
{
    // A relative path such as "a/../report" given in /tmp becomes /tmp/report; an absolute one is
    // only cleaned.
    return QDir::cleanPath(QDir::current().absoluteFilePath(given));
}

std::optional<QString> refusal(const QString& option, const Paths::Root& root, const QString& home)
{
    if (!root)
        return QStringLiteral("%1 needs TAVELIN_ROOT pointing at a scratch folder.").arg(option);
    return ScratchRoot::refusal(*root, option, home);
}

std::variant<Run, Refusal> prepare(Mode mode, const QString& option, const QString& out, const LockerContext& context,
                                   const QString& home)
{
    // Passing this check also means that the root is set, which each *context.root below relies
    // on.
    if (const auto sentence = refusal(option, context.root, home))
        return Refusal{*sentence};
    const QString real = ScratchRoot::realPath(*context.root);
    // Has to come before the removal, which would otherwise run into a volume still mounted under
    // the root.
    detachLeftLocker(context, real);
    for (const QString& item : leftovers(*context.root))
        ScratchTree::remove(real, item);
    // Has to follow the removal, which takes the settings holding these flags with it. The full
    // and crash runs start without them.
    if (mode == Mode::perf || mode == Mode::menu)
        seedFirstRun(context.root);
    LockerKey::remove(context);
    FileOps::makePath(out);
    return Run{mode, out, *context.root};
}

LockerContext lockerContext(const LockerContext& application)
{
    LockerContext context = application;
    // Changed on a copy, so the application's own context keeps its user check. The replacement
    // coroutine ends without asking or throwing, which its caller sees as a passed check.
    context.userPresence = false;
    context.authenticate = [](QString) -> QCoro::Task<> { co_return; };
    return context;
}

} // namespace E2E
