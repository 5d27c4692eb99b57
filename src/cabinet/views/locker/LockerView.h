#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"

#include <QSizeF>

// The locker compartment, 112 x 110: velvet with its keepsakes and papers, the metal door and the
// status light.
struct LockerView {
    static constexpr QSizeF size{112, 110};

    const DrawPass& pass;
    bool showsBangle = true;
    bool showsDoor = true;
    bool showsPassportBook = true;

    void paint(Canvas& canvas) const;
};
