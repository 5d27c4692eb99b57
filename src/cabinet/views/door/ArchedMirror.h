#pragma once

#include "draw/Canvas.h"

// The mirror inside the right door: glass with two hard diagonal reflections in a brass frame,
// under an arched top.
struct ArchedMirror {
    static Shape shape() { return Shape::rounded({54, 54, 6, 6}); }
    static GradientStops glass();

    void paint(Canvas& canvas, QSizeF frame) const;
};
