#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"

#include <QSizeF>

// The 560 x 650 design space: floor shadow, legs, plinth, body with its doors, oak top, plant and
// the slips of new papers between the closed doors. Night comes with the pass.
struct CabinetScene {
    static constexpr QSizeF size{560, 650};

    const DrawPass& pass;

    void paint(Canvas& canvas) const;
};
