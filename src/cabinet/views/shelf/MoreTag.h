#pragma once

#include "draw/Canvas.h"

#include <QSizeF>
#include <QString>

// The tag counting the papers that found no place on the shelves, "+5" for five.
struct MoreTag {
    int count = 0;

    QString text() const;
    void paint(Canvas& canvas, QSizeF frame) const;
};
