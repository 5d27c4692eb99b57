#pragma once

#include "draw/Canvas.h"
#include "settings/Finish.h"

#include <QSizeF>

// The painted carcass, 300 x 430, placed by its parent: the finish, shading that rounds its
// sides, and the shadow the oak top casts along its top edge.
struct CabinetShell {
    static constexpr QSizeF size{300, 430};

    Finish finish = Finish::sage;

    // The carcass's outline: rounded 4 at the top and 10 at the bottom.
    static Shape shape() { return Shape::rounded({4, 4, 10, 10}); }

    void paint(Canvas& canvas) const;
};
