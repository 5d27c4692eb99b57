#include "files/FreeNames.h"

#include "files/FileName.h"
#include "platform/FileOps.h"

#include <algorithm>

FreeNames::FreeNames(QString folder)
    : folder_(std::move(folder))
{
}

QString FreeNames::next(const QString& name)
{
    const QString whole = FileName::fitted(name);
    if (!isTaken(whole))
        return FileName::join(folder_, whole);
    qint64& n = nextNumber_[name];
    n = std::max<qint64>(n, 2);
    for (;; ++n) {
        const QString numbered = FileName::numbered(name, n);
        if (!isTaken(numbered))
            return FileName::join(folder_, numbered);
    }
}

void FreeNames::take(const QString& nameOrPath)
{
    taken_.insert(FileName::last(nameOrPath));
}

bool FreeNames::isTaken(const QString& name)
{
    if (taken_.contains(name))
        return true;
    if (listed_)
        return false;
    // Most names are free: one look at the name itself spares reading a large folder.
    if (!FileOps::exists(FileName::join(folder_, name)))
        return false;
    list();
    taken_.insert(name);
    return true;
}

void FreeNames::list()
{
    listed_ = true;
    // A folder that cannot be read lists nothing; filing into it then fails with its own reason.
    FileOps::forEachName(folder_, [this](const QString& name) { taken_.insert(name); });
}
