#pragma once

#include "draw/Canvas.h"
#include "draw/EllipticalGradient.h"
#include "draw/KeyframeTrack.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

class MotionStore;

// The soft shadow on the floor under the cabinet, in the 560 x 650 design space: a broad blob, a
// core under the carcass and a contact spot under each foot. It squashes with the settle bounce:
// `squash` is the value of its own keyframes (1 at rest).
struct FloorShadow {
    double squash = 1;

    // The squash keyframes, played on every change of the settle counter: 0.94, 1.01, 1.
    static KeyframeTrack track();
    static double squashAt(MotionStore& motion, int settle, double now);
    // 0.7 at the deepest squash and 1 at rest; the rebound (1.01) would give 1.05, so it is kept
    // within [0, 1].
    static double opacity(double squash);
    // Where the feet stand: the middle of the floor line, about which the shadow squashes.
    static constexpr QPointF floor{280, 622};

    // A soft blob: #1C1814 at opacity o in the middle, m (0.4 o when none) at 0.55, 0 at the edge.
    static EllipticalGradient blur(double o, std::optional<double> m = std::nullopt);

    struct Spot {
        double x;
        double y;
        double width;
        double strength;
    };
    // The contact spots under the feet, centred on (x, y), 7 points high.
    static std::array<Spot, 4> spots();

    // Everything the shadow may cover.
    static QRectF bounds() { return {56, 588, 448, 62}; }

    void paint(Canvas& canvas) const;
    // The blobs alone, at rest.
    static void paintBlobs(Canvas& canvas);
};
