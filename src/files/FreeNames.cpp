/*
 * Finds free names in one folder for a batch of items. next() and untried() both go through
 * firstFree(), which tries the fitted name and then numbered ones; only next() also asks the file
 * system. Names reported by take() or found on disk collect in taken_, while the folder's listing
 * is read at the first clash and handed on by the destructor.
 */
#include "files/FreeNames.h"

#include "files/FileName.h"
#include "files/FolderNumbers.h"
#include "platform/files/FileOps.h"

#include <QFile>

FreeNames::FreeNames(QString folder)
    : folder_(std::move(folder))
{
}

FreeNames::~FreeNames()
{
    FolderNumbers::keep(std::move(listing_));
}

QString FreeNames::next(const QString& name)
{
    return FileName::join(folder_, firstFree(name, true));
}

QString FreeNames::untried(const QString& name)
{
    return firstFree(name, false);
}

QString FreeNames::firstFree(const QString& name, bool ask)
{
    const QString whole = FileName::fitted(name);
    if (!isTaken(whole, ask))
        return whole;
    Numbers& numbers = numbersOf(name);
    // n refers to the stored next, so a later search resumes where this one stopped. It stays on
    // the number returned: without take(), the same name comes again.
    for (qint64& n = numbers.next;; ++n) {
        if (n < qint64(numbers.listed.size()) && numbers.listed[size_t(n)])
            continue;
        const QString numbered = FileName::numbered(name, n);
        if (!isTaken(numbered, ask))
            return numbered;
    }
}

void FreeNames::take(const QString& nameOrPath)
{
    // Mostly a name already: taken as it is, without a copy.
    taken_.insert(nameOrPath.contains(u'/') ? FileName::last(nameOrPath) : nameOrPath);
}

void FreeNames::reserve(qsizetype count)
{
    taken_.reserve(count);
}

bool FreeNames::isTaken(const QString& name, bool ask)
{
    if (taken_.contains(name))
        return true;
    if (!ask || !FileOps::exists(FileName::join(folder_, name)))
        return false;
    taken_.insert(name);
    return true;
}

FreeNames::Numbers& FreeNames::numbersOf(const QString& name)
{
    auto known = numbers_.find(name);
    if (known != numbers_.end())
        return *known;
    if (!listing_)
        listing_ = FolderNumbers::read(folder_);
    Numbers numbers;
    // With 2 and 3 held, the marks run up to index 4 and 4 stays free; a held 900 is past the end
    // and is ignored.
    if (const std::vector<quint32>* held = listing_->names().numbersOf(QFile::encodeName(name))) {
        // Of the numbers from 2 to held->size() + 2, one at least is free: none beyond needs a mark.
        numbers.listed.resize(held->size() + 3);
        for (const quint32 n : *held) {
            if (n < numbers.listed.size())
                numbers.listed[n] = true;
        }
    }
    return *numbers_.insert(name, std::move(numbers));
}
