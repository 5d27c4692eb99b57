#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One item of a folder as a listing sees it, with the dates the papers need.
struct DirectoryEntry {
    QString name;
    // A real directory, not a link to one.
    bool isFolder = false;
    // The status change time: Linux sets it when an item is moved or copied into a folder, so it
    // stands for the date the item was added where none is recorded.
    std::optional<QDateTime> changed;
    // The birth time, where the file system keeps one.
    std::optional<QDateTime> born;
    // The date it was filed, where one is recorded on it (see AddedDate); the change time moves
    // with every rename, chmod or edit.
    std::optional<QDateTime> added;

    // The items of a folder in directory order, optionally without hidden ones (names beginning
    // with a dot); none when the folder cannot be listed, with errno telling why. An item whose status cannot be read is
    // listed without dates and not as a folder. The recorded dates only when asked: at most one
    // attribute read an item, none for an item whose identity and change time are as at an earlier
    // listing, and none after the file system says it keeps no user attributes. An item without a
    // recorded date gets its change time recorded (see AddedDate::adopt): a write, so a listing
    // with dates belongs off the main thread.
    static std::optional<QList<DirectoryEntry>> list(const QString& folder, bool includeHidden = false, bool addedDates = false);

    // The names of a folder's sub-folders (real directories, not links to one; hidden ones left
    // out), told by the directory's own record of each item's type, so that a folder of thousands
    // of papers is not looked at item by item; none when the folder cannot be listed.
    static std::optional<QList<QByteArray>> folders(const QString& folder);
};
