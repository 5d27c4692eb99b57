#pragma once

#include "draw/Canvas.h"

#include <QSizeF>

// A navy passport booklet, 36 x 50, with its gold emblem and title.
struct Passport {
    static constexpr QSizeF size{36, 50};
    static constexpr auto title = "PASSPORT";

    void paint(Canvas& canvas) const;
};
