#pragma once

#include "platform/files/FileOps.h"
#include "platform/files/FolderListing.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A folder held open while a batch of items goes into it or comes out of it: each item is then
// named by its name alone, where a whole path would be walked again, component by component, for
// every item (in a deep home folder that walk costs more than the operation).
class OpenFolder {
public:
    // What a name in the folder is, links not followed.
    enum class Kind { missing, file, folder, link };

    // Opens the folder for naming items in it, not for reading; isOpen() says whether that worked.
    explicit OpenFolder(QString path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // Whether both are open on one folder (same device and inode).
    bool isSame(const OpenFolder& other) const;

    // Names are given as the file system spells them (QFile::encodeName).

    // Anything that is neither a folder nor a link counts as a file; missing also when unreadable.
    Kind kindOf(const QByteArray& name) const;

    // For a batch about to ask kindOf() this many times: reads the kinds of all the folder's items
    // at once where that costs less (an entry of a listing costs a tenth of a look at one item, and
    // the folder's size bounds how many it lists). kindOf() then answers from the listing for the
    // names in it, as they were when read, and looks at any other name.
    void readKindsFor(qsizetype looks);

    // Moves the named item into another folder under a name there, never replacing: as
    // FileOps::move from path to path, which it falls back to for anything but a plain rename.
    FileOps::Moved moveTo(const QByteArray& name, const OpenFolder& into, const QByteArray& newName) const;

    // Records the present moment as the named item's filing date (AddedDate::stamp).
    std::optional<FileError> stamp(const QByteArray& name) const;

private:
    QString path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t size_ = 0;
    std::optional<FolderListing> listing_;
};
