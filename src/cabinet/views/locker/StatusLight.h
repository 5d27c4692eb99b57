#pragma once

#include "draw/Canvas.h"
#include "locker/Locker.h"

#include <QColor>
#include <QSizeF>

// The small lamp under the dial that tells the locker's state: grey while not set up, amber
// while locked, green while open, pulsing amber while it opens or closes.
struct StatusLight {
    static constexpr QSizeF size{6, 6};

    struct Look {
        QColor color;
        QColor glow;
        bool pulses = false;
    };

    Locker::State state = Locker::State::notSetUp;
    // Of the whole light, glow included: the pulse.
    double opacity = 1;

    static Look look(Locker::State state);
    // The light's opacity `elapsed` seconds after it began pulsing: from 1 down to 0.25 and back,
    // each way eased over 0.35 s.
    static double pulse(double elapsed);
    // Seconds of one full pulse.
    static double pulsePeriod();

    void paint(Canvas& canvas) const;
};
