#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"

#include <QSizeF>

// The plant chosen in the settings, in a 100 x 100 box, swaying and wobbling as the model says.
struct Plant {
    static constexpr QSizeF size{100, 100};

    const DrawPass& pass;

    void paint(Canvas& canvas) const;
};
