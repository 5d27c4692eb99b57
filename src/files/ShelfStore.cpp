#include "files/ShelfStore.h"

#include "app/Paths.h"
#include "files/FileName.h"
#include "platform/DirectoryEntry.h"
#include "platform/FileOps.h"
#include "platform/MountProbe.h"
#include "platform/TreeWatch.h"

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

struct Listed {
    ShelfFile file;
    std::optional<QDateTime> born;
    bool isFolder = false;
};

// The visible items of a folder as papers, in directory order.
QList<Listed> listPapers(const QString& folder)
{
    QList<Listed> papers;
    const auto entries = DirectoryEntry::list(folder);
    if (!entries)
        return papers;
    papers.reserve(entries->size());
    for (const DirectoryEntry& entry : *entries) {
        const QString path = FileName::join(folder, entry.name);
        const QDateTime added = entry.changed.value_or(entry.born.value_or(ShelfFile::distantPast()));
        papers.append({ShelfFile{path, entry.name, fileKindOf(path, entry.isFolder), added}, entry.born, entry.isFolder});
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

} // namespace

ShelfStore::ShelfStore(const QString& folder, Options options, QObject* parent)
    : QObject(parent)
    , folder_(Paths::resolved(folder))
    , options_(options)
{
    pendingReload_.setSingleShot(true);
    restart_.setSingleShot(true);
    connect(&pendingReload_, &QTimer::timeout, this, &ShelfStore::reloadFromWatch);
    connect(&restart_, &QTimer::timeout, this, &ShelfStore::start);
}

ShelfStore::ShelfStore(QList<ShelfFile> preview, QList<Binder> binders, QObject* parent)
    : QObject(parent)
    , folder_(QStringLiteral("/var/empty"))
    , files_(std::move(preview))
    , binders_(std::move(binders))
    , options_{.organizesBinders = !binders_.isEmpty()}
    , isPreview_(true)
{
}

ShelfStore::~ShelfStore() = default;

void ShelfStore::setFiles(const QList<ShelfFile>& files)
{
    if (files == files_)
        return;
    files_ = files;
    Q_EMIT filesChanged(false);
}

void ShelfStore::setBinders(const QList<Binder>& binders)
{
    if (binders == binders_)
        return;
    binders_ = binders;
    Q_EMIT bindersChanged(false);
}

void ShelfStore::assign(Contents contents, bool animated)
{
    if (contents.files != files_) {
        files_ = std::move(contents.files);
        Q_EMIT filesChanged(animated);
    }
    if (contents.binders != binders_) {
        binders_ = std::move(contents.binders);
        Q_EMIT bindersChanged(animated);
    }
}

void ShelfStore::start()
{
    if (isPreview_)
        return;
    restart_.stop();
    if (options_.createIfMissing)
        FileOps::makePath(folder_);
    reload(false);
    if (options_.organizesBinders)
        watchTree();
    else
        watch();
}

void ShelfStore::reload(bool animated)
{
    if (isPreview_)
        return;
    ++reloadCount_;
    if (MountProbe::isDisconnected(folder_))
        Q_EMIT unreachable();
    if (options_.createIfMissing && !FileOps::exists(folder_))
        FileOps::makePath(folder_);
    assign(options_.organizesBinders ? scanCabinet(folder_) : Contents{scan(folder_), {}}, animated);
}

void ShelfStore::stop()
{
    if (isPreview_)
        return;
    folderWatch_.reset();
    treeWatch_.reset();
    pendingReload_.stop();
    restart_.stop();
    assign({}, false);
}

void ShelfStore::watchTree()
{
    treeWatch_ = TreeWatch::start(folder_, timing_.latency);
    if (treeWatch_)
        connect(treeWatch_.get(), &TreeWatch::changed, this, [this] { scheduleReload(timing_.treeDelay); });
}

void ShelfStore::watch()
{
    folderWatch_ = FolderWatch::start(folder_);
    if (folderWatch_)
        connect(folderWatch_.get(), &FolderWatch::changed, this, &ShelfStore::folderChanged);
}

void ShelfStore::scheduleReload(std::chrono::milliseconds delay)
{
    pendingReload_.start(delay);
}

void ShelfStore::reloadFromWatch()
{
    reload(true);
    if (treeWatch_)
        treeWatch_->resync(); // the folder may have been made anew by this reload
}

void ShelfStore::folderChanged(FolderWatch::Events events)
{
    if (events & FolderWatch::revoked) {
        stop();
        Q_EMIT revoked();
    } else if (events & FolderWatch::replaced) {
        folderWatch_.reset();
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
        if (item.isFolder && FileOps::exists(FileName::join(path, QString::fromLatin1(Binder::colorFile)))) {
            binders.append(Binder{path, item.file.name, Binder::readColor(path), item.born.value_or(item.file.added),
                                  sortedPapers(listPapers(path))});
        } else {
            loose.append(std::move(item));
        }
    }
    return {sortedPapers(loose), sortedByDateAndName(std::move(binders), [](const Binder& binder) { return binder.created; })};
}
