#include "files/NumberedNames.h"

#include <algorithm>
#include <limits>

namespace {

// The number that FileName::numbered writes at the end of the text (" <n>", no leading zero):
// how many bytes it takes, and the number; no bytes when there is none.
struct NumberSuffix {
    qsizetype size = 0;
    qint64 value = 0;
};

NumberSuffix numberSuffixAt(QByteArrayView text)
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
qsizetype extensionDotIn(QByteArrayView name)
{
    // memrchr rather than lastIndexOf: the folder read calls this twice for each of thousands of names.
    const void* found = name.isEmpty() ? nullptr : ::memrchr(name.data(), '.', std::size_t(name.size()));
    const qsizetype dot = found ? static_cast<const char*>(found) - name.data() : -1;
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

} // namespace

void NumberedNames::listed(QByteArrayView name)
{
    change(name, Change::listed);
}

void NumberedNames::made(QByteArrayView name)
{
    change(name, Change::made);
}

void NumberedNames::removed(QByteArrayView name)
{
    change(name, Change::removed);
}

const std::vector<quint32>* NumberedNames::numbersOf(const QByteArray& name) const
{
    const auto held = held_.constFind(name);
    return held == held_.constEnd() ? nullptr : &held->numbers;
}

// A name can number two names at most: "x 1. 2" is "x 1." numbered 2 and "x. 2" numbered 1.
void NumberedNames::change(QByteArrayView name, Change how)
{
    // Numbers past this many would take billions of names before them to matter; the look at
    // each name found free catches them all the same.
    const auto within = [](const NumberSuffix& number) { return number.value <= std::numeric_limits<quint32>::max(); };
    // "<stem> <n>": numbers a name without an extension.
    if (const NumberSuffix number = numberSuffixAt(name); number.size && within(number)) {
        const QByteArrayView stem = name.chopped(number.size);
        if (extensionDotIn(stem) < 0)
            hold(stem, {}, quint32(number.value), how);
    }
    // "<stem> <n>.<ext>": numbers "<stem>.<ext>".
    const qsizetype dot = extensionDotIn(name);
    if (dot < 0)
        return;
    const QByteArrayView before = name.first(dot);
    if (const NumberSuffix number = numberSuffixAt(before); number.size && within(number))
        hold(before.chopped(number.size), name.sliced(dot), quint32(number.value), how);
}

void NumberedNames::hold(QByteArrayView stem, QByteArrayView tail, quint32 number, Change how)
{
    // Views, not memcmp: an empty tail has no data pointer at all.
    const QByteArrayView key(key_);
    const bool same = last_ && key.size() == stem.size() + tail.size() && key.first(stem.size()) == stem
        && key.sliced(stem.size()) == tail;
    if (!same) {
        // One buffer serves every look-up; only a name not seen before is copied.
        key_.resize(0);
        key_.append(stem).append(tail);
        if (how == Change::removed) {
            const auto held = held_.find(key_);
            last_ = held == held_.end() ? nullptr : &*held;
            if (!last_)
                return;
        } else {
            last_ = &held_[key_];
        }
    }
    std::vector<quint32>& numbers = last_->numbers;
    if (how == Change::listed && !last_->sorted) {
        numbers.push_back(number);
        return;
    }
    if (!last_->sorted) {
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        last_->sorted = true;
    }
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
    const bool present = at != numbers.end() && *at == number;
    if (how == Change::removed && present)
        numbers.erase(at);
    else if (how != Change::removed && !present)
        numbers.insert(at, number);
}
