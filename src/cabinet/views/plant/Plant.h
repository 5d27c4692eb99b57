#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"
#include "draw/KeyframeTrack.h"
#include "settings/PlantKind.h"

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>

// The plant chosen in the settings, in a 100 x 100 box: leaves over their pot. The leaves sway
// gently while the frame says the plant is awake, the whole plant wobbles on its foot each time
// the wobble count goes up, and a new kind cross-fades with the old one.
struct Plant {
    static constexpr QSizeF size{100, 100};
    // Seconds between two steps of the sway; the leaves hold still in between.
    static constexpr double swayTick = 1.0 / 3;
    static constexpr double swayPeriod = 6;
    // The middle of the pots' foot, where the wobble turns.
    static constexpr QPointF wobbleAnchor{50, 90};

    const DrawPass& pass;
    CabinetFrame::PlantShown plant;

    // Whether the leaves sway, asked in this order: a sway has begun, there is a plant, the
    // cabinet is on screen, and only then whether less motion is wanted.
    static bool sways(const std::optional<double>& swayStart, PlantKind kind, bool visible,
                      const std::function<bool()>& reducesMotion);
    // Degrees, clockwise, `elapsed` seconds after the sway began: (1 - cos(2 pi t / 6)) times the
    // kind's amplitude, t taken at the last step.
    static double swayAngle(PlantKind kind, double elapsed);
    // Degrees over time of one wobble, from upright back to upright.
    static const KeyframeTrack& wobble();
    // Seconds a change of kind takes to cross-fade.
    static double crossFade();

    // The leaves' sway and the wobble now.
    double swayAngle() const;
    double wobbleAngle() const;

    void paint(Canvas& canvas) const;

private:
    void paintKind(Canvas& canvas, PlantKind kind) const;
};
