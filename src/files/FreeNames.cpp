#include "files/FreeNames.h"

#include "files/FileName.h"
#include "platform/FileOps.h"

#include <vector>

FreeNames::FreeNames(QString folder)
    : folder_(std::move(folder))
{
}

QString FreeNames::next(const QString& name)
{
    const QString whole = FileName::fitted(name);
    if (!isTaken(whole))
        return FileName::join(folder_, whole);
    auto hint = nextNumber_.find(name);
    if (hint == nextNumber_.end())
        hint = nextNumber_.insert(name, firstUnlisted(name));
    for (qint64& n = *hint;; ++n) {
        const QString numbered = FileName::numbered(name, n);
        if (!isTaken(numbered))
            return FileName::join(folder_, numbered);
    }
}

qint64 FreeNames::firstUnlisted(const QString& name) const
{
    const QString stem = FileName::stem(name) + u' ';
    const QString extension = FileName::extension(name);
    const QString tail = extension.isEmpty() ? QString() : u'.' + extension;
    // A long name shortens its stem to make room for the number: such names are tried one by one.
    constexpr qint64 longest = 999999999999999999;
    if (!listed_ || FileName::numbered(name, longest) != stem + QString::number(longest) + tail)
        return 2;
    std::vector<bool> used(size_t(taken_.size()) + 2);
    for (const QString& taken : taken_) {
        if (taken.size() <= stem.size() + tail.size() || !taken.startsWith(stem) || !taken.endsWith(tail))
            continue;
        const QStringView digits = QStringView(taken).sliced(stem.size(), taken.size() - stem.size() - tail.size());
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        // Only the digits numbered() writes: "report 02.pdf" does not hold the number 2.
        if (ok && n >= 2 && n < qint64(used.size()) && QString::number(n) == digits)
            used[size_t(n)] = true;
    }
    qint64 n = 2;
    while (n < qint64(used.size()) && used[size_t(n)])
        ++n;
    return n;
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
