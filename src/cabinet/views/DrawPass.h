#pragma once

#include "draw/MotionStore.h"

class CabinetModel;

// What every cabinet view draws from on one pass: the model, the animation state kept per
// identity, the time on the model's clock, and the choices the root view makes once per pass.
struct DrawPass {
    const CabinetModel& model;
    MotionStore& motion;
    double now = 0;
    bool night = false;
    bool reduceMotion = false;
};
