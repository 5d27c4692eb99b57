/*
 * Turns a folder into sorted lists and keeps them in step with the disk. start() makes and watches
 * the folder, then reads it; a watch event starts a timer that leads back to reload() or start(),
 * or stops the store when the folder is revoked. reload() has a worker run the reader and compare
 * the result with the shown lists, then publish() swaps in on the main thread what differs and
 * signals it. Tickets drop readings overtaken by a newer one or by stop(); a version number tells
 * whether the worker compared against lists still shown.
 */
#include "files/ShelfStore.h"

#include "files/FileName.h"
#include "files/ShelfDisk.h"
#include "paths/Paths.h"
#include "platform/files/DirectoryEntry.h"
#include "platform/files/FileOps.h"
#include "platform/files/TreeWatch.h"
#include "platform/volumes/MountProbe.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Names compare by Unicode scalar values after canonical composition; UTF-8 bytes sort the same.
QByteArray nameKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toUtf8();
}

// Sorts ascending by (date, name), stably, computing each key once.
template <typename T, typename DateOf>
QList<T> sortedByDateAndName(QList<T> items, DateOf dateOf)
{
    // Each key carries its item's index, but the comparison looks only at date and name, so equal
    // items keep their order and each item is moved out exactly once.
    std::vector<std::pair<std::pair<qint64, QByteArray>, qsizetype>> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.push_back({{dateOf(items[i]).toMSecsSinceEpoch(), nameKey(items[i].name)}, i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys)
        sorted.append(std::move(items[key.second]));
    return sorted;
}

// A paper with the facts ShelfFile has no room for: scanCabinet() needs them to tell and date a
// binder, and sortedPapers() drops them.
struct Listed {
    ShelfFile file;
    std::optional<QDateTime> born;
    std::optional<QDateTime> recorded;
    bool isFolder = false;
};

// The visible items of a folder as papers, in directory order.
QList<Listed> listPapers(const QString& folder)
{
    QList<Listed> papers;
    const auto entries = DirectoryEntry::list(folder, false, true); // visible items, with their recorded dates
    if (!entries)
        return papers;
    papers.reserve(entries->size());
    for (const DirectoryEntry& entry : *entries) {
        const QString path = FileName::join(folder, entry.name);
        // The recorded date, else the change time (where an item was moved or copied in last).
        const QDateTime added = entry.added.value_or(entry.changed.value_or(entry.born.value_or(ShelfFile::distantPast())));
        papers.append({ShelfFile{path, entry.name, fileKindOf(path, entry.isFolder), added}, entry.born, entry.added, entry.isFolder});
    }
    return papers;
}

QList<ShelfFile> sortedPapers(const QList<Listed>& listed)
{
    QList<ShelfFile> files;
    files.reserve(listed.size());
    for (const Listed& item : listed)
        files.append(item.file);
    return ShelfStore::sorted(std::move(files));
}

// A reading and what it changes against the lists shown when it began, both found on the worker:
// ten thousand papers take the main thread milliseconds to compare.
struct Compared {
    ShelfStore::Reading reading;
    bool filesChanged = true;
    bool bindersChanged = true;
};

Compared compared(ShelfStore::Reading reading, const ShelfStore::Contents& shown)
{
    // Both comparisons must come before the return, which moves the lists out of the reading.
    const bool files = reading.contents.files != shown.files;
    const bool binders = reading.contents.binders != shown.binders;
    return {std::move(reading), files, binders};
}

// Lists let go of are freed on a worker: freeing ten thousand papers also takes a millisecond or two.
void freeElsewhere(ShelfStore::Contents contents)
{
    if (contents.files.isEmpty() && contents.binders.isEmpty())
        return;
    // The closure owns the lists, so they go when the pool destroys it after its empty run.
    QThreadPool::globalInstance()->start([doomed = std::move(contents)] {});
}

} // namespace

// disk_ is declared after folder_ and options_, so it is built from the resolved path.
ShelfStore::ShelfStore(const QString& folder, Options options, QObject* parent)
    : QObject(parent)
    , folder_(Paths::resolved(folder))
    , options_(options)
    , disk_(std::make_unique<ShelfDisk>(folder_, options_))
{
    pendingReload_.setSingleShot(true);
    restart_.setSingleShot(true);
    connect(&pendingReload_, &QTimer::timeout, this, [this] { QCoro::Task<> reloading = reloadFromWatch(); });
    connect(&restart_, &QTimer::timeout, this, [this] { QCoro::Task<> starting = start(); });
}

// binders_ is declared before options_, so organizesBinders is read from the member already
// filled. disk_ stays null, which start(), reload() and stop() take as the sign to do nothing.
ShelfStore::ShelfStore(QList<ShelfFile> preview, QList<Binder> binders, QObject* parent)
    : QObject(parent)
    , folder_(QStringLiteral("/var/empty"))
    , files_(std::move(preview))
    , binders_(std::move(binders))
    , options_{.organizesBinders = !binders_.isEmpty()}
{
}

ShelfStore::~ShelfStore() = default;

void ShelfStore::setReader(Reader reader)
{
    if (disk_)
        disk_->setReader(std::move(reader));
}

void ShelfStore::setFiles(const QList<ShelfFile>& files)
{
    if (files == files_)
        return;
    files_ = files;
    // Tells a reload under way that its worker compared against older lists, so its flags no
    // longer count.
    ++listsVersion_;
    Q_EMIT filesChanged(false);
}

void ShelfStore::setBinders(const QList<Binder>& binders)
{
    if (binders == binders_)
        return;
    binders_ = binders;
    ++listsVersion_;
    Q_EMIT bindersChanged(false);
}

void ShelfStore::assign(Contents contents, bool animated)
{
    const bool files = contents.files != files_;
    const bool binders = contents.binders != binders_;
    publish(std::move(contents), files, binders, animated);
}

// Both lists are in place before the first signal, so a slot for filesChanged already sees the new
// binders. That slot may also destroy the store, hence the guard before the second signal.
void ShelfStore::publish(Contents contents, bool files, bool binders, bool animated)
{
    Contents replaced;
    if (files) {
        replaced.files = std::exchange(files_, std::move(contents.files));
        ++listsVersion_;
    }
    if (binders) {
        replaced.binders = std::exchange(binders_, std::move(contents.binders));
        ++listsVersion_;
    }
    freeElsewhere(std::move(contents));
    freeElsewhere(std::move(replaced));
    QPointer<ShelfStore> self(this);
    if (files)
        Q_EMIT filesChanged(animated);
    if (binders && self)
        Q_EMIT bindersChanged(animated);
}

QCoro::Task<> ShelfStore::start()
{
    if (!disk_)
        co_return;
    ShelfDisk& disk = *disk_;
    // A start asked for directly makes a pending restart needless.
    restart_.stop();
    disk.makeFolder();
    // Watching begins before the reading, so a change made while the folder is being read still
    // leads to another reload.
    if (options_.organizesBinders)
        watchTree(disk);
    else
        watch(disk);
    QCoro::Task<> reading = reload(false);
    co_await reading;
}

QCoro::Task<> ShelfStore::reload(bool animated)
{
    if (!disk_)
        co_return;
    ++reloadCount_;
    const quint64 ticket = ++ticketsIssued_;
    const quint64 version = listsVersion_;
    QPointer<ShelfStore> self(this);
    // The worker fills the result and drops its copy of the shown lists; the main thread only
    // moves lists in and out.
    auto result = std::make_shared<Compared>();
    QFuture<void> reading = QtConcurrent::run(
        [result, read = disk_->reading(), shown = Contents{files_, binders_}] { *result = compared(read(), shown); });
    co_await reading;
    Contents fresh = std::move(result->reading.contents);
    // Say readings 1 and 2 are under way and 2 ends first: it sets ticketPublished_ to 2, and 1 is
    // dropped because 1 <= 2. Ending in order, both publish. self is tested first because the
    // store may have gone during the await.
    if (!self || ticket <= ticketPublished_) {
        freeElsewhere(std::move(fresh));
        co_return;
    }
    ticketPublished_ = ticket;
    if (result->reading.unreachable) {
        Q_EMIT unreachable();
        // A slot of unreachable() may have destroyed the store.
        if (!self)
            co_return;
    }
    if (version == listsVersion_)
        publish(std::move(fresh), result->filesChanged, result->bindersChanged, animated);
    else // the lists changed meanwhile: the worker compared against old ones
        assign(std::move(fresh), animated);
}

void ShelfStore::stop()
{
    if (!disk_)
        return;
    disk_->unwatch();
    pendingReload_.stop();
    restart_.stop();
    // With three tickets issued this becomes 3, so readings 1 to 3 all fail the test in reload(),
    // while the next start takes ticket 4 and publishes.
    ticketPublished_ = ticketsIssued_; // readings under way are dropped
    assign({}, false);
}

void ShelfStore::watchTree(ShelfDisk& disk)
{
    // ShelfDisk owns the watch, and the connection ends with it. Without a watch the store still
    // lists the folder, but changes on disk start no reload.
    if (TreeWatch* watch = disk.watchTree(timing_.latency))
        connect(watch, &TreeWatch::changed, this, [this] { scheduleReload(timing_.treeDelay); });
}

void ShelfStore::watch(ShelfDisk& disk)
{
    if (FolderWatch* watch = disk.watchFolder())
        connect(watch, &FolderWatch::changed, this, &ShelfStore::folderChanged);
}

void ShelfStore::scheduleReload(std::chrono::milliseconds delay)
{
    // Starting a running timer begins its wait anew, so a burst becomes one reload: with a delay
    // of 120 ms, changes at 0 and 60 ms give a single reload at about 180 ms.
    pendingReload_.start(delay);
}

QCoro::Task<> ShelfStore::reloadFromWatch()
{
    QPointer<ShelfStore> self(this);
    QCoro::Task<> reading = reload(true);
    co_await reading;
    if (self && self->disk_)
        self->disk_->resyncTree(); // the folder may have been made anew by this reload
}

void ShelfStore::folderChanged(FolderWatch::Events events)
{
    // Revoked is tested first and wins when both flags are set. The store is stopped before the
    // signal, so listeners find empty lists and no timer running.
    if (events & FolderWatch::revoked) {
        stop();
        Q_EMIT revoked();
    } else if (events & FolderWatch::replaced) {
        disk_->unwatch(); // only a store with a disk watches
        // The timer runs start(), which makes the folder if asked, watches it afresh and reads it.
        restart_.start(timing_.restartDelay);
    } else {
        scheduleReload(timing_.folderDelay);
    }
}

QList<ShelfFile> ShelfStore::sorted(QList<ShelfFile> files)
{
    return sortedByDateAndName(std::move(files), [](const ShelfFile& file) { return file.added; });
}

QList<ShelfFile> ShelfStore::scan(const QString& folder)
{
    return sortedPapers(listPapers(Paths::resolved(folder)));
}

ShelfStore::Contents ShelfStore::scanCabinet(const QString& folder)
{
    const QString root = Paths::resolved(folder);
    QList<Listed> loose;
    QList<Binder> binders;
    for (Listed& item : listPapers(root)) {
        const QString& path = item.file.path;
        // A folder counts as a binder only if it holds the colour file; other folders stay loose
        // papers. Plain files skip the disk check.
        if (item.isFolder && FileOps::exists(FileName::join(path, QString::fromLatin1(Binder::colorFile)))) {
            // A recorded date first: it keeps the starters' order, which their creation times cannot.
            const QDateTime created = item.recorded.value_or(item.born.value_or(item.file.added));
            binders.append(Binder{path, item.file.name, Binder::readColor(path), created,
                                  sortedPapers(listPapers(path))});
        } else {
            loose.append(std::move(item));
        }
    }
    return {sortedPapers(loose), sortedByDateAndName(std::move(binders), [](const Binder& binder) { return binder.created; })};
}

ShelfStore::Reading ShelfStore::read(const QString& folder, Options options)
{
    Reading reading;
    // Only noted here: the reading goes on regardless, and reload() signals it if the reading is
    // not dropped.
    reading.unreachable = MountProbe::isDisconnected(folder);
    // Made before listing, so a folder deleted under a running store comes back and reads as
    // empty; reloadFromWatch() then renews the tree watch on it.
    if (options.createIfMissing && !FileOps::exists(folder))
        FileOps::makePath(folder);
    reading.contents = options.organizesBinders ? scanCabinet(folder) : Contents{scan(folder), {}};
    return reading;
}
