#pragma once

#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"

#include <QSizeF>
#include <QString>

#include <optional>

// The paper cards of one shelf layout, in the layout's own space: the hovered card lifted, the
// selected one marked, new cards popping in, the overflow tag.
struct DocsLayer {
    const DrawPass& pass;
    // Keeps the pop-ins of the shelves and of the locker apart.
    QString scope;
    const ShelfLayout& layout;
    std::optional<QString> hovered; // paper path
    std::optional<QString> selected; // paper path
    double paperScale = 1;
    QSizeF area;

    void paint(Canvas& canvas) const;
};
