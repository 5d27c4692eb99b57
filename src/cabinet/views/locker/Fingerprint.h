#pragma once

#include "draw/Canvas.h"

#include <QColor>
#include <QSizeF>

// A fingerprint drawn in thin strokes, the size of a 15-point glyph, centred in its frame.
struct Fingerprint {
    QColor color;
    double lineWidth = 1;

    void paint(Canvas& canvas, QSizeF frame) const;
};
