#include "files/FreeNames.h"

#include "files/FileName.h"
#include "platform/FileOps.h"

#include <QFile>

#include <cstring>
#include <limits>

namespace {

// The number that FileName::numbered writes at the end of the text (" <n>", no leading zero):
// how many bytes it takes, and the number; no bytes when there is none.
struct Number {
    qsizetype size = 0;
    qint64 value = 0;
};

Number numberAtEnd(QByteArrayView text)
{
    constexpr qsizetype mostDigits = 18; // within a qint64
    qsizetype digits = 0;
    while (digits < text.size() && digits <= mostDigits && text[text.size() - 1 - digits] >= '0' && text[text.size() - 1 - digits] <= '9')
        ++digits;
    const qsizetype space = text.size() - 1 - digits;
    if (digits == 0 || digits > mostDigits || space < 1 || text[space] != ' ' || text[space + 1] == '0')
        return {};
    qint64 value = 0;
    for (const char digit : text.sliced(space + 1))
        value = value * 10 + (digit - '0');
    return {digits + 1, value};
}

// Where FileName::extension's dot is in a name's bytes (the dot, space and digits are single bytes
// in UTF-8, and no byte of a longer character equals them), or -1.
qsizetype extensionDot(QByteArrayView name)
{
    // memrchr rather than lastIndexOf: the folder read calls this twice for each of thousands of names.
    const void* found = name.isEmpty() ? nullptr : ::memrchr(name.data(), '.', std::size_t(name.size()));
    const qsizetype dot = found ? static_cast<const char*>(found) - name.data() : -1;
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

} // namespace

FreeNames::FreeNames(QString folder)
    : folder_(std::move(folder))
{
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
    taken_.insert(FileName::last(nameOrPath));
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
    if (!listed_)
        list();
    Numbers numbers;
    const auto held = listedNumbers_.constFind(QFile::encodeName(name));
    if (held != listedNumbers_.constEnd()) {
        // Of the numbers from 2 to held->size() + 2, one at least is free: none beyond needs a mark.
        numbers.listed.resize(held->size() + 3);
        for (const quint32 n : *held) {
            if (n < numbers.listed.size())
                numbers.listed[n] = true;
        }
    }
    return *numbers_.insert(name, std::move(numbers));
}

void FreeNames::list()
{
    listed_ = true;
    // A folder that cannot be read lists nothing; filing into it then fails with its own reason.
    FileOps::forEachName(folder_, [this](QByteArrayView listedName) { note(listedName); });
}

// A listed name can number two names at most: "x 1. 2" is "x 1." numbered 2 and "x. 2" numbered 1.
void FreeNames::note(QByteArrayView listedName)
{
    const auto hold = [this](QByteArrayView stem, QByteArrayView tail, qint64 n) {
        // Numbers past this many would take billions of names before them to matter; the look at
        // each name found free catches them all the same.
        if (n > std::numeric_limits<quint32>::max())
            return;
        // Numbered names mostly come in runs of one name: the last one found is tried first.
        const bool same = lastNumbers_ && key_.size() == stem.size() + tail.size()
            && std::memcmp(key_.constData(), stem.data(), std::size_t(stem.size())) == 0
            && std::memcmp(key_.constData() + stem.size(), tail.data(), std::size_t(tail.size())) == 0;
        if (!same) {
            // One buffer serves every look-up; only a name not seen before is copied.
            key_.resize(0);
            key_.append(stem).append(tail);
            lastNumbers_ = &listedNumbers_[key_];
        }
        lastNumbers_->push_back(quint32(n));
    };
    // "<stem> <n>": numbers a name without an extension.
    if (const Number number = numberAtEnd(listedName); number.size) {
        const QByteArrayView stem = listedName.chopped(number.size);
        if (extensionDot(stem) < 0)
            hold(stem, {}, number.value);
    }
    // "<stem> <n>.<ext>": numbers "<stem>.<ext>".
    const qsizetype dot = extensionDot(listedName);
    if (dot < 0)
        return;
    const QByteArrayView before = listedName.first(dot);
    if (const Number number = numberAtEnd(before); number.size)
        hold(before.chopped(number.size), listedName.sliced(dot), number.value);
}
