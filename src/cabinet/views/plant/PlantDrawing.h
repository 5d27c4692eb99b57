#pragma once

#include "draw/Canvas.h"
#include "settings/PlantKind.h"

#include <QByteArray>
#include <QPainterPath>
#include <QSizeF>

#include <vector>

// One part of one kind of plant, leaves or pot, drawn in the fixed coordinates of a 100 x 100
// box (x right, y down) whatever size it is given; the pots stand on y 90. No plant draws nothing.
// Some of it reaches past the box (the money plant's trailing leaf hangs below 100).
struct PlantDrawing {
    enum class Part { leaves, pot };

    static constexpr QSizeF size{100, 100};

    PlantKind kind = PlantKind::moneyPlant;
    Part part = Part::leaves;

    friend bool operator==(const PlantDrawing&, const PlantDrawing&) = default;

    // The money plant's leaf: 22 long, pointing along +x from the origin.
    static QPainterPath leaf();
    // The heights of the light bands across a snake plant blade whose tip is at tipY: from 57 up
    // by 6, while more than 4 below the tip.
    static std::vector<double> bandRows(double tipY);

    QByteArray cacheKey() const;
    void paint(Canvas& canvas) const;
};
