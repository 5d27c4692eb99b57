#pragma once

#include "platform/files/FileError.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// File operations that never replace an existing item. Paths are absolute; a symbolic link is an
// item of its own (it is moved or copied as a link, never followed). Failures come back as a
// FileError; success as none.
namespace FileOps {

using Failure = std::optional<FileError>;

// Called with each source item just before a copy takes it, parents before their contents.
using CopyHook = std::function<void(const QString& source)>;

// Called once a move across file systems has copied everything, just before it removes the source.
using MoveHook = std::function<void()>;

// How a move ended.
struct Moved {
    Failure error;
    // The item was copied but its source stays: the destination holds a complete copy all the same.
    bool sourceKept = false;
    // Why it stays: something in the source changed after it was copied (replaced, made anew,
    // edited, or a folder that gained an item), so what stays is newer than the copy. Otherwise the
    // source could not be removed.
    bool sourceChanged = false;
};

// Whether anything, even a dangling link, has this path.
bool exists(const QString& path);

// Whether the path is a directory (not a link to one).
bool isFolder(const QString& path);

// Whether the path is a symbolic link, dangling or not.
bool isLink(const QString& path);

// Same device and inode, links not followed; false when either is missing.
bool sameItem(const QString& a, const QString& b);

// Whether the item could be removed: write and search permission on its parent folder, the
// sticky-bit rule, and a volume that is not read-only.
bool isDeletable(const QString& path);

// Calls each with the name of every item in a folder ("." and ".." left out) as the file system
// stores it (bytes, valid only during the call), in directory order, without reading any item's
// status. Fails when the folder cannot be read.
Failure forEachName(const QString& folder, const std::function<void(QByteArrayView name)>& each);

// Makes a folder and any missing parents; an existing folder is fine.
Failure makePath(const QString& folder);

// Makes one folder; fails when anything has that path.
Failure makeFolder(const QString& folder);

// Renames on one file system, failing with EEXIST when the destination is taken. Uses
// renameat2(RENAME_NOREPLACE) and, where the file system refuses it, a link or a placeholder the
// rename may replace. A change of case alone goes through a temporary name, so that it works on
// case-insensitive file systems too.
Failure rename(const QString& from, const QString& to);

// Copies a file, link or whole folder to a new path: every item created exclusively, file data by
// copy_file_range where it works, permission bits and times kept. On failure, removes exactly what
// it created and nothing else: an item someone replaced, made anew or edited meanwhile stays.
Failure copy(const QString& from, const QString& to, const CopyHook& hook = {});

// Renames; across file systems copies instead and then removes what it copied from the source,
// item by item, only where an item is still the one copied (see ItemIdentity) and unedited. A
// source that cannot be removed, or that changed after it was copied, is left in place (sourceKept).
Moved move(const QString& from, const QString& to, const CopyHook& hook = {}, const MoveHook& copied = {});

// Removes a folder that holds nothing but the named disposable files: those files, then the empty
// folder. Never recursive: fails with ENOTEMPTY, touching nothing, when it holds anything else,
// and the final rmdir fails the same way when something arrived meanwhile.
Failure removeFolder(const QString& folder, const QStringList& disposable);

} // namespace FileOps
