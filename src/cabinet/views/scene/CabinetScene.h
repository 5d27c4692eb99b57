#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"
#include "draw/EllipticalGradient.h"
#include "settings/Lamp.h"

#include <QSizeF>

// The 560 x 650 design space: floor shadow, the lamp's pool of light on the floor, legs, plinth,
// oak top, the body with its doors, the slips of new papers between the closed doors and the
// plant on top. The whole cabinet bounces when papers land. Night comes with the pass.
struct CabinetScene {
    static constexpr QSizeF size{560, 650};

    const DrawPass& pass;

    // The pool of light on the floor: the lamp's glow, stronger at night.
    static EllipticalGradient lightPool(Lamp lamp, bool night);
    // The pool's opacity now: the doors' light level, following them after a short delay.
    static double lightLevelAt(const DrawPass& pass);
    // The slips' opacity now, fading toward showing or hiding.
    static double slipsOpacityAt(const DrawPass& pass, bool showing);

    void paint(Canvas& canvas) const;
};
