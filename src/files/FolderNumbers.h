#pragma once

#include "files/NumberedNames.h"
#include "platform/files/FolderChanges.h"

#include <QString>

#include <memory>

// The numbers a folder's names hold, read once and then kept true by the changes seen in the
// folder, so that batch after batch into a folder of thousands reads it once. The last few folders
// are kept between batches; a batch has its folder's numbers to itself while it runs.
class FolderNumbers {
public:
    // The folder's numbers: those kept from an earlier batch brought up to date, else read now.
    static std::unique_ptr<FolderNumbers> read(const QString& folder);
    // Keeps them for the next read() of their folder, while its changes can still be seen.
    static void keep(std::unique_ptr<FolderNumbers> numbers);

    const NumberedNames& names() const { return names_; }

    explicit FolderNumbers(QString folder);

private:
    // Applies the changes seen since the last look; false when the numbers can no longer be trusted.
    bool catchUp();

    QString folder_;
    FolderChanges changes_; // watching before the folder is read, so nothing made meanwhile is missed
    NumberedNames names_;
    bool complete_ = false;
};
