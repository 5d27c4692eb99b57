#pragma once

#include "draw/Canvas.h"

#include <QSizeF>

// The face of a card whose paper is a folder: the back with its tab, a sheet showing, the front.
struct FolderPaper {
    static constexpr QSizeF size{30, 44};

    void paint(Canvas& canvas) const;
};
