#pragma once

#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"
#include "draw/Spring.h"

#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

// The paper cards of one shelf layout, in the layout's own space: the hovered card lifted, the
// selected one marked, new cards popping in (when the change that brought them was animated), the
// overflow tag.
struct DocsLayer {
    // How a card lifts when hovered and settles when left.
    static constexpr Spring hoverSpring{0.26, 0.78};

    const DrawPass& pass;
    // Keeps the pop-ins of the shelves and of the locker apart.
    QString scope;
    const ShelfLayout& layout;
    std::optional<QString> hovered; // paper path
    std::optional<QString> selected; // paper path
    double paperScale = 1;
    QSizeF area;
    // The layout came from an animated change: new cards pop in and gone ones fade; otherwise
    // they come and go at once.
    bool animated = true;

    void paint(Canvas& canvas) const;

    // Where a card's own 30 x 44 coordinates land in the layer, `lift` of the way (0...1) to
    // its hovered pose: straightened, 1.08 times its size about the middle of its bottom edge
    // and 8 points higher.
    static QTransform placement(const ShelfLayout::Card& card, double paperScale, double lift);
};
