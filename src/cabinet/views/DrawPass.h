#pragma once

#include "cabinet/model/CabinetFrame.h"
#include "draw/MotionStore.h"

// What every cabinet view draws from on one pass: the frame it shows, the animation state kept per
// identity, the time on the model's clock, and the choices the root view makes once per pass. The
// views that compose the scene read the frame; a part they place is handed what it shows.
struct DrawPass {
    CabinetFrame frame;
    MotionStore& motion;
    double now = 0;
    bool night = false;
    bool reduceMotion = false;
};
