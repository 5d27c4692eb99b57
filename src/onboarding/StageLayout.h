#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the demo cabinet's desktop panel sits on the welcome tour's 404 x 488 stage: the centre and
// height of the scaled panel, and the cabinet size scale the panel was built with (the demo is
// always large). A design rectangle of the cabinet maps onto the stage through the panel's own
// mapping, (x, y) to (x s, y s + 84), followed by the panel's fit and placement.
struct StageLayout {
    static constexpr QSizeF stage{404, 488};

    double centerX = 0;
    double centerY = 0;
    double height = 0;
    double scale = 0.8;

    // The meet and the last page: the whole panel in the middle.
    static StageLayout meet();
    // The put-away page: a little to the left, for the sample paper on the right.
    static StageLayout putAway();
    // The take-out page: further left and smaller, for the upload field.
    static StageLayout takeOut();

    // The panel's own size in points: 560 s x (650 s + 84).
    QSizeF panelSize() const;
    // Stage points per panel point.
    double fit() const;
    // The scaled panel on the stage.
    QRectF panel() const;
    // Where the scaled panel draws that rectangle of the cabinet's design space.
    QRectF rect(const QRectF& design) const;

    friend bool operator==(const StageLayout&, const StageLayout&) = default;
};
