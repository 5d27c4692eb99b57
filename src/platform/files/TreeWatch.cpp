/*
 * Turns inotify events on a folder and its direct sub-folders into a delayed changed() signal.
 * start() adds the watches; handle() then drops touches that alter nothing shown, updates folders_
 * as sub-folders come and go, and starts the latency timer. When events or the root watch are
 * lost, handle() only sets lost_, and watching anew waits for a call of resync().
 */
#include "platform/files/TreeWatch.h"

#include "platform/files/AddedDate.h"
#include "platform/files/DirectoryEntry.h"

#include <QFile>

#include <sys/inotify.h>

namespace {

// Everything that changes what a folder shows: items coming, going, renamed, written or touched
// (the change time is the date added where none is recorded), and the folder itself going away.
constexpr quint32 treeMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

} // namespace

std::unique_ptr<TreeWatch> TreeWatch::start(const QString& folder, std::chrono::milliseconds latency)
{
    std::unique_ptr<TreeWatch> watch(new TreeWatch(folder, latency));
    if (!watch->inotify_ || !watch->watchAll())
        return nullptr;
    return watch;
}

TreeWatch::TreeWatch(QString folder, std::chrono::milliseconds latency)
    : folder_(std::move(folder))
    , inotify_(Inotify::open([this](const QList<Inotify::Event>& events) { handle(events); }))
{
    latency_.setSingleShot(true);
    latency_.setInterval(latency);
    connect(&latency_, &QTimer::timeout, this, &TreeWatch::changed);
}

TreeWatch::~TreeWatch() = default;

bool TreeWatch::watchAll()
{
    root_ = inotify_->add(folder_, treeMask);
    if (root_ < 0)
        return false;
    // Cleared only once the root is watched, so after a failed attempt the next resync() tries
    // again.
    lost_ = false;
    if (const auto names = DirectoryEntry::folders(folder_)) {
        for (const QByteArray& name : *names)
            watchFolder(name);
    }
    return true;
}

void TreeWatch::watchFolder(const QByteArray& name)
{
    const int watch = inotify_->add(folder_ + u'/' + QFile::decodeName(name), treeMask);
    if (watch >= 0)
        folders_.insert(name, watch);
}

void TreeWatch::resync()
{
    if (lost_)
        watchAll();
}

bool TreeWatch::leavesDatesAsTheyWere(const Inotify::Event& event) const
{
    // IN_ISDIR only tells that the item is a folder; any other bit beside IN_ATTRIB means more
    // than a touch.
    if ((event.mask & ~quint32(IN_ISDIR)) != IN_ATTRIB)
        return false;
    QByteArray path = QFile::encodeName(folder_);
    if (event.watch != root_) {
        // The hash runs from name to watch, so this searches by value; an unknown watch gives an
        // empty name, and the event then counts as a change.
        const QByteArray folder = folders_.key(event.watch);
        if (folder.isEmpty())
            return false;
        path += '/' + folder;
    }
    if (!event.name.isEmpty())
        path += '/' + event.name;
    return AddedDate::read(path).date.has_value();
}

void TreeWatch::handle(const QList<Inotify::Event>& events)
{
    bool changes = false;
    for (const Inotify::Event& event : events) {
        if (leavesDatesAsTheyWere(event))
            continue;
        changes = true;
        if (event.watch == -1 || (event.watch == root_ && (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)))) {
            lost_ = true; // an overflow or the folder itself gone: watch everything anew later
            continue;
        }
        if (event.watch != root_ || !(event.mask & IN_ISDIR) || event.name.startsWith('.'))
            continue;
        if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
            watchFolder(event.name);
        } else if (event.mask & (IN_MOVED_FROM | IN_DELETE)) {
            // A watch follows the folder itself, so one moved away would go on reporting from its
            // new place; for a deleted folder the kernel drops the watch. take() gives 0 for a
            // name not held.
            if (const int watch = folders_.take(event.name); watch > 0 && (event.mask & IN_MOVED_FROM))
                inotify_->remove(watch);
        }
    }
    // A running timer is not restarted, or a steady stream of events would put off changed() for
    // good.
    if (changes && !latency_.isActive())
        latency_.start();
}
