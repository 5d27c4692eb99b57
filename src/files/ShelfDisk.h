#pragma once

#include "files/ShelfStore.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class FolderWatch;
class TreeWatch;

// A real store's way to its folder: every action of the store on the disk (making the folder,
// reading it, watching it) goes through here. A preview store has none, so nothing it does can
// reach the disk. Main thread, except the readings it hands out.
class ShelfDisk final {
public:
    // The folder is taken as it is; the store resolves it.
    ShelfDisk(QString folder, ShelfStore::Options options);
    ~ShelfDisk();
    ShelfDisk(const ShelfDisk&) = delete;
    ShelfDisk& operator=(const ShelfDisk&) = delete;

    void setReader(ShelfStore::Reader reader) { reader_ = std::move(reader); }

    // Makes the folder when the store is to create it.
    void makeFolder() const;
    // One reading of the folder for a worker thread; it holds copies, so the store may go meanwhile.
    std::function<ShelfStore::Reading()> reading() const;

    // Watches the whole tree, or only the folder; none when it cannot be watched. Each start
    // replaces the watch before it.
    TreeWatch* watchTree(std::chrono::milliseconds latency);
    FolderWatch* watchFolder();
    // Ends both watches.
    void unwatch();
    // Watches the tree again after the folder was made anew; nothing without a tree watch.
    void resyncTree();

private:
    QString folder_;
    ShelfStore::Options options_;
    ShelfStore::Reader reader_ = &ShelfStore::read;
    std::unique_ptr<FolderWatch> folderWatch_;
    std::unique_ptr<TreeWatch> treeWatch_;
};
