#pragma once

#include "cabinet/views/DrawPass.h"
#include "cabinet/views/interior/InteriorParts.h"
#include "draw/Canvas.h"
#include "settings/Finish.h"

#include <QSizeF>

// The inside of the cabinet in its 284 x 414 space: walls, shelves, binders, props, papers, the
// locker compartment and the lamp's light by door state.
struct Interior {
    static constexpr QSizeF size{284, 414};

    const DrawPass& pass;
    Finish finish;
    InteriorParts parts = allInteriorParts;

    void paint(Canvas& canvas) const;
};
