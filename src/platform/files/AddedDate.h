#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <ctime>
#include <optional>

// The date a paper was filed into its folder, kept on the item itself in the extended attribute
// "user.tavelin.added". The change time would do but for a rename, a chmod or an edit in place,
// each of which resets it; the attribute stays through all three. Links are never followed: a link
// filed as a paper must not mark what it points to (and Linux takes no user attributes on links).
namespace AddedDate {

inline constexpr char attribute[] = "user.tavelin.added";

// What one look at an item found.
struct Reading {
    std::optional<QDateTime> date; // none when absent, unreadable or not a date we wrote
    // The item's file system keeps no user attributes: nothing else on it needs asking.
    bool unsupported = false;
    // The item carries no attribute at all (not one that failed to read or decode).
    bool missing = false;
};

// The value written: decimal seconds since the epoch with a fraction, "1734400000.123456789". Text
// rather than a binary struct: no byte order or layout to agree on, readable with getfattr, and
// nanoseconds as the clock gives them.
QByteArray encode(const timespec& when);
// A value encode() could have written (digits, then optionally a point and 1 to 9 digits), to the
// millisecond; anything else is none.
std::optional<QDateTime> decode(QByteArrayView value);

// The item's recorded date; path is native, as the file system spells it.
Reading read(const QByteArray& path);
Reading read(const QString& path);

// Records the given change time on an item that carries no date yet, so that it keeps that date
// through the renames and moves that reset its change time. Returns the date now recorded; none
// where it could not be written (no user attributes, not ours, read-only), which is no failure.
// The item's contents and modification time stay as they are.
std::optional<QDateTime> adopt(const QByteArray& path, const timespec& changed);
// The same for an item by path, reading its change time first; nothing when it has a date already.
void adoptChangeTime(const QString& path);

// Records the present moment on the item. Failing here never fails the filing: the item then dates
// from its change time, as on a file system without user attributes.
std::optional<FileError> stamp(const QString& path);
// Records the given moment instead: things made in one go whose order must show.
std::optional<FileError> stamp(const QString& path, const timespec& when);
// Records the present moment on the item named (natively) in a folder held open, without walking the
// folder's path again: a batch stamps thousands of items. The folder's path serves a kernel that
// cannot name an item relative to a folder for this.
std::optional<FileError> stampIn(int folderFd, const QString& folderPath, const QByteArray& name);
// Records the date a copy's source carries on the copy (both open); true when there was one to carry.
bool carry(int fromFd, int toFd);
// The same for items by path (folders), links not followed.
bool carry(const QByteArray& from, const QByteArray& to);

} // namespace AddedDate
