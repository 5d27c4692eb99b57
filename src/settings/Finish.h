#pragma once

#include "draw/Color.h"
#include "settings/RawEnum.h"

// The cabinet's paint.
enum class Finish { sage, terracotta, cream, slate };

template <>
struct RawNames<Finish> {
    static constexpr std::array<const char*, 4> values{"sage", "terracotta", "cream", "slate"};
};

// "Sage", "Terracotta", "Cream", "Slate".
inline QString title(Finish finish)
{
    return rawTitle(finish);
}

inline QColor color(Finish finish)
{
    static constexpr std::array<quint32, 4> hex{0xA7B8A1, 0xCF8A6C, 0xE6DCC8, 0x8197AE};
    return hexColor(hex[static_cast<std::size_t>(finish)]);
}

// The paint moved toward the dark wood shadow #221C18 by t (not clamped).
inline QColor shaded(Finish finish, double t)
{
    const QColor base = color(finish);
    const auto mix = [t](float channel, double shadow) { return channel + (shadow / 255.0 - channel) * t; };
    return QColor::fromRgbF(float(mix(base.redF(), 34)), float(mix(base.greenF(), 28)), float(mix(base.blueF(), 24)));
}
