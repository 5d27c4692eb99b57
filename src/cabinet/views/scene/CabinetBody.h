#pragma once

#include "cabinet/model/DoorState.h"
#include "cabinet/views/DrawPass.h"
#include "draw/Animation.h"
#include "draw/Canvas.h"
#include "settings/Finish.h"

#include <QSizeF>

// The carcass, 300 x 430, placed by the scene: the painted shell, the interior, the two doors
// swinging on the doors' state, the line of light between peeking doors and, at night, a faint
// rim.
struct CabinetBody {
    static constexpr QSizeF size{300, 430};

    const DrawPass& pass;
    Finish finish = Finish::sage;

    // What the doors' state drives: the doors' angle in degrees and the level of the lamp's light.
    static double doorAngle(DoorState doors);
    static double lightLevel(DoorState doors);
    // How the doors swing: a spring of response 0.7 s and damping 0.72.
    static Animation swing();

    // The doors' angle now, swinging toward the state's angle.
    static double doorAngleAt(const DrawPass& pass);

    void paint(Canvas& canvas) const;
};
