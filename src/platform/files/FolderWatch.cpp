/*
 * Turns each batch of inotify events into one set of flags and emits it as a single signal.
 */
#include "platform/files/FolderWatch.h"

#include <sys/inotify.h>

namespace {

constexpr quint32 folderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
    | IN_ONLYDIR;

} // namespace

std::unique_ptr<FolderWatch> FolderWatch::start(const QString& folder)
{
    std::unique_ptr<FolderWatch> watch(new FolderWatch);
    if (!watch->inotify_ || watch->inotify_->add(folder, folderMask) < 0)
        return nullptr;
    return watch;
}

FolderWatch::FolderWatch()
    : inotify_(Inotify::open([this](const QList<Inotify::Event>& events) { handle(events); }))
{
}

FolderWatch::~FolderWatch() = default;

void FolderWatch::handle(const QList<Inotify::Event>& events)
{
    Events seen;
    for (const Inotify::Event& event : events) {
        // Each event adds at most one flag, the gravest first. A queue overflow (watch -1) counts
        // as contents, since the lost events may have been changes; a batch with nothing but other
        // events, such as IN_IGNORED, emits no signal.
        if (event.mask & IN_UNMOUNT)
            seen |= revoked;
        else if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF))
            seen |= replaced;
        else if (event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) || event.watch == -1)
            seen |= contents;
    }
    if (seen)
        Q_EMIT changed(seen); // may delete this
}
