#pragma once

#include <QColor>

// White and black at an opacity, and the fully transparent colour, as the drawing names them.
namespace Colors {

inline QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

inline QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

inline QColor clear()
{
    return QColor::fromRgbF(0, 0, 0, 0);
}

} // namespace Colors
