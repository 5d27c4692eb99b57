/*
 * Passes one folder and its options on to the file and watch helpers, and owns the watches it
 * starts; the raw pointers it returns hold until the next start or unwatch().
 */
#include "files/ShelfDisk.h"

#include "platform/files/FileOps.h"
#include "platform/files/FolderWatch.h"
#include "platform/files/TreeWatch.h"

ShelfDisk::ShelfDisk(QString folder, ShelfStore::Options options)
    : folder_(std::move(folder))
    , options_(options)
{
}

ShelfDisk::~ShelfDisk() = default;

void ShelfDisk::makeFolder() const
{
    if (options_.createIfMissing)
        FileOps::makePath(folder_);
}

std::function<ShelfStore::Reading()> ShelfDisk::reading() const
{
    return [read = reader_, folder = folder_, options = options_] { return read(folder, options); };
}

TreeWatch* ShelfDisk::watchTree(std::chrono::milliseconds latency)
{
    // The new watch starts before the assignment frees the old one, so both exist for a moment.
    treeWatch_ = TreeWatch::start(folder_, latency);
    return treeWatch_.get();
}

FolderWatch* ShelfDisk::watchFolder()
{
    folderWatch_ = FolderWatch::start(folder_);
    return folderWatch_.get();
}

void ShelfDisk::unwatch()
{
    folderWatch_.reset();
    treeWatch_.reset();
}

void ShelfDisk::resyncTree()
{
    if (treeWatch_)
        treeWatch_->resync();
}
