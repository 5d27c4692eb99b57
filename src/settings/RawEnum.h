#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// Enumerations stored and listed by their raw text. A specialisation of RawNames<E> lists the
// raw values in declaration order; the enumerators are numbered 0, 1, 2, ... in that order.
template <typename E>
struct RawNames;

template <typename E>
constexpr std::size_t rawCount()
{
    return RawNames<E>::values.size();
}

template <typename E>
QString rawValue(E value)
{
    return QString::fromLatin1(RawNames<E>::values[static_cast<std::size_t>(value)]);
}

// Exact, case-sensitive match against the raw values; anything else is none.
template <typename E>
std::optional<E> fromRaw(QStringView text)
{
    for (std::size_t i = 0; i < rawCount<E>(); ++i) {
        if (text == QLatin1StringView(RawNames<E>::values[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// The raw value with its first letter capitalised, the way the plain names are shown.
template <typename E>
QString rawTitle(E value)
{
    QString text = rawValue(value);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

template <typename E>
constexpr std::array<E, rawCount<E>()> allCases()
{
    std::array<E, rawCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}
