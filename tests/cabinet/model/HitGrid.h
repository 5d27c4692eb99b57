#pragma once

#include "cabinet/model/CabinetModel.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

// Walks the cabinet's design points on a grid of 2 points, row by row from the top, and hands each
// point the model hits as wanted to `visit` until it answers false.
inline void visitHits(const CabinetModel& model, const std::function<bool(const Hit&)>& wanted,
                      const std::function<bool(QPointF)>& visit)
{
    for (double y = 0; y < 650; y += 2) {
        for (double x = 0; x < 560; x += 2) {
            const std::optional<Hit> hit = model.hit({x, y});
            if (hit && wanted(*hit) && !visit({x, y}))
                return;
        }
    }
}

// The first design point hit as wanted; none when nothing is.
inline std::optional<QPointF> firstHit(const CabinetModel& model, const std::function<bool(const Hit&)>& wanted)
{
    std::optional<QPointF> found;
    visitHits(model, wanted, [&](QPointF point) {
        found = point;
        return false;
    });
    return found;
}

// The bounds, in design points, of everything hit as wanted; empty when nothing is.
inline QRectF hitBounds(const CabinetModel& model, const std::function<bool(const Hit&)>& wanted)
{
    QRectF found;
    visitHits(model, wanted, [&](QPointF point) {
        found |= QRectF(point, QSizeF(1, 1));
        return true;
    });
    return found;
}
