#pragma once

#include "draw/Canvas.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class CabinetModel;
class MotionStore;

// The whole picture the desktop panel shows, in panel points (y down): the cabinet scene scaled to
// the chosen size under an 84-point band for speech bubbles, with the hover label, the note
// preview and the bubble over it. The panel, the welcome tour, the render tools and the harness
// all draw it the same way. Holds nothing between passes: animation state lives in `motion`.
struct DesktopRootView {
    const CabinetModel& model;
    MotionStore& motion;
    // The desktop's colour scheme is dark (night follows it when the lighting is automatic).
    bool systemDark = false;

    // Panel size at the current cabinet size: 560 s x (650 s + 84).
    QSizeF size() const;
    void paint(Canvas& canvas) const;
    // The bubble button under a panel point, by its action identifier.
    std::optional<QString> buttonAt(QPointF panelPoint) const;
};
