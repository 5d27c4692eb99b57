#pragma once

#include <QColor>

#include <array>

// The colours of night: the tint multiplied into the cabinet, and the faint rim line's stops.
namespace Night {

inline QColor tint()
{
    return QColor::fromRgbF(0.75f, 0.76f, 0.80f);
}

inline std::array<QColor, 2> rim()
{
    return {QColor::fromRgbF(1, 1, 1, 0.26f), QColor::fromRgbF(1, 1, 1, 0.05f)};
}

} // namespace Night
