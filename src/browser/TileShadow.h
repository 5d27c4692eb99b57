#pragma once

#include <QImage>

// A picture's own shadow as a tile draws it under the picture fitted into its box: the picture's
// shape blurred by 1.5 points, black at 0.15, padded on every side so that a transparent icon
// casts no square. It needs the picture's pixels alone, so a worker thread can make it while the
// main thread draws.
struct TileShadow {
    QImage image; // null when the picture is
    int pad = 0;  // pixels around the picture on each side
    double pixelsPerPoint = 1; // of the picture drawn in the box

    // The shadow of a picture drawn fitted into a square box of `box` points.
    static TileShadow of(const QImage& picture, int box);
};
