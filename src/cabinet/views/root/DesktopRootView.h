#pragma once

#include "cabinet/model/CabinetFrame.h"
#include "draw/Canvas.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class MotionStore;
struct DrawPass;

// The whole picture the desktop panel shows, in panel points (y down): the cabinet scene scaled to
// the chosen size under an 84-point band for speech bubbles, with the hover label, the note
// preview and the bubble over it. The panel, the welcome tour, the render tools and the harness
// all draw it the same way, each from a frame of the model taken when it draws. Holds nothing
// between passes: animation state lives in `motion`.
struct DesktopRootView {
    static constexpr double band = 84;

    CabinetFrame frame;
    MotionStore& motion;
    // The desktop's colour scheme is dark (night follows it when the lighting is automatic).
    bool systemDark = false;

    // Panel size at the current cabinet size: 560 s x (650 s + 84).
    QSizeF size() const;
    void paint(Canvas& canvas) const;
    // The bubble button under a panel point, by its action identifier.
    std::optional<QString> buttonAt(QPointF panelPoint) const;

    // The size scale s of the chosen cabinet size.
    double scale() const;
    // Night, decided once per pass from the lighting setting and the desktop's colour scheme.
    bool night() const;
    // Where the overlays lie in the panel now (the note preview before its tilt, the bubble at rest);
    // none while they are not shown.
    std::optional<QRectF> hoverLabelFrame() const;
    std::optional<QRectF> notePreviewFrame() const;
    std::optional<QRectF> bubbleFrame() const;

    // The hover label's centre in the panel for a label of that width above a design anchor:
    // 13 points above the anchor, never above y 12, at least 6 points inside both side edges.
    static QPointF hoverLabelCentre(QPointF anchor, double labelWidth, double scale);
    // The note preview's centre: 6 points right of the door's note, level with its middle, kept 6
    // points inside the panel.
    static QPointF notePreviewCentre(double scale);
    // The room a bubble may take: the panel's width less 8 on each side, the band down to 12 s
    // below its bottom edge (the bubble's bottom edge lies there).
    QSizeF bubbleRoom() const;

private:
    void paintNotePreview(Canvas& canvas, const DrawPass& pass) const;
    void paintBubbles(Canvas& canvas, const DrawPass& pass) const;
    void paintBubble(Canvas& canvas, const Bubble& bubble, bool isNight, double presence) const;
};
