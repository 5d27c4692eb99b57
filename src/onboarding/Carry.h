#pragma once

#include "draw/KeyframeTrack.h"

#include <QPointF>

// The paper the take-out page carries from the open cabinet into the upload field, over and over:
// its progress along the flight (0 at the cabinet, 1 in the field) and its opacity. Each 2.8 s round
// fades it in at the cabinet, waits 0.5 s, arcs it into the field in 1.4 s, rests it there and fades
// it out over the last 0.4 s.
struct Carry {
    static constexpr double period = 2.8;
    // How high the arc rises above the straight line, at mid-flight.
    static constexpr double rise = 46;

    double t = 0;
    double opacity = 0;

    static const KeyframeTrack& progressTrack();
    static const KeyframeTrack& opacityTrack();

    // The looping value `elapsed` seconds after the loop (re)started from t 0, opacity 0.
    static Carry looping(double elapsed);
    // Screenshot mode: resting in the field, fully shown.
    static Carry resting() { return {1, 1}; }

    // How the paper is drawn for this value on its way from `start` to `end`: its centre, its
    // scale and its turn (degrees, clockwise positive) about that centre, and its opacity.
    struct Pose {
        QPointF centre;
        double scale = 1;
        double degrees = 0;
        double opacity = 0;
    };
    Pose pose(QPointF start, QPointF end) const;

    friend bool operator==(const Carry&, const Carry&) = default;
};
