#pragma once

#include <QPointF>
#include <QString>

// The label naming what the pointer is over inside the open cabinet; drawn centred above anchor,
// a design point.
struct HoverLabel {
    QString text;
    QPointF anchor;

    friend bool operator==(const HoverLabel&, const HoverLabel&) = default;
};
