#pragma once

#include "draw/Canvas.h"
#include "files/FileKind.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

// One paper standing on a shelf: a sheet with lines (or a picture) and a band in the kind's
// colour with its badge, or a folder; ringed in brass when selected.
struct DocCard {
    static constexpr QSizeF size{30, 44};
    // Everything the card draws, its shadow and ring included, in the card's own coordinates.
    static constexpr QRectF reach{-4, -4, 40, 54};

    FileKind kind = FileKind::other;
    bool selected = false;

    // Names the face for the image cache; the canvas adds scale, pixel ratio and night tint.
    QByteArray cacheKey() const;
    void paint(Canvas& canvas) const;

private:
    void paintSheet(Canvas& canvas) const;
};
