#pragma once

#include <QColor>
#include <QtGlobal>

// An sRGB colour from 0xRRGGBB; the top byte is ignored.
inline QColor hexColor(quint32 hex, double alpha = 1.0)
{
    QColor color(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
    color.setAlphaF(float(alpha));
    return color;
}
