#pragma once

#include "platform/files/FileError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Files existing items (files, folders, links) into a folder: the papers folder, a binder or the
// locker. Each item is moved, or copied when asked, under a name that is free there; nothing is
// ever replaced, and a source is removed only once a complete copy of it stands at the
// destination. Filing never throws: every item's fate ends up in one Outcome.
namespace PutAway {

struct Outcome {
    QStringList placed;        // where each filed item now lies, in input order
    QStringList problems;      // one sentence per item that was not filed as asked (a move whose source
                               // changed meanwhile places a copy and leaves the source, with a sentence)
    QStringList copiedInstead; // names of items copied because their source cannot be removed (also placed)

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// put() on a worker thread, awaited without holding the caller's thread.
QCoro::Task<Outcome> run(QStringList items, QString into, bool copy);

// Blocks on the file system; never throws. Any number may run at once, also into one folder:
// two of them racing for one free name both end with their item placed.
Outcome put(const QStringList& items, const QString& into, bool copy);

// The first free path in the folder for the name: the name, else its stem followed by " 2",
// " 3", ... before the extension ("archive.tar.gz" becomes "archive.tar 2.gz"), the stem shortened
// where the number would not fit in a name's 255 bytes. A dangling link takes its name too. A
// batch uses one FreeNames instead, which reads the folder at most once.
QString uniqueDestination(const QString& name, const QString& folder);

// "Couldn't copy “name”. " or "Couldn't put away “name”. " followed by the reason.
QString message(const FileError& error, const QString& name, bool copy);

// Why an item would not show on a shelf (its name begins with a dot), or none.
std::optional<QString> hiddenReason(const QString& item);

} // namespace PutAway
