#pragma once

#include "draw/Canvas.h"
#include "files/ShelfFile.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

// The newest papers peeking from between the closed doors, over the whole 560 x 650 design space
// (at most two, newest first).
struct PaperSlips {
    static constexpr QSizeF size{560, 650};
    // Where the newest paper's slip and the one before it stand; both meet the door gap at x 280.
    static constexpr QPointF newestAt{280, 478};
    static constexpr QPointF secondAt{246, 436};

    QList<ShelfFile> files;

    void paint(Canvas& canvas) const;
};
