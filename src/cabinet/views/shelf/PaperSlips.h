#pragma once

#include "draw/Canvas.h"
#include "files/ShelfFile.h"

#include <QList>

// The newest papers peeking from between the closed doors, over the whole 560 x 650 design space
// (at most two, newest first).
struct PaperSlips {
    QList<ShelfFile> files;

    void paint(Canvas& canvas) const;
};
