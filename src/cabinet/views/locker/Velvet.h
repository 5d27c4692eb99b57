#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"

#include <QPointF>
#include <QSizeF>

// The red velvet lining of the locker, 100 x 98, with its keepsakes (a passport, two ID cards, a
// bangle) and, while the locker is open and holds some, its papers: then the ID cards give way
// and the bangle moves up to the top right.
struct Velvet {
    static constexpr QSizeF size{100, 98};
    static constexpr QSizeF bangleSize{30, 12};

    const DrawPass& pass;
    CabinetFrame::LockerShown locker;
    CabinetFrame::Pointer pointer;
    bool showsFiles = false;
    bool showsBangle = true;
    bool showsPassportBook = true;

    bool showsPapers() const;
    // The top-left corner of the bangle's box.
    QPointF banglePlace() const;
    void paint(Canvas& canvas) const;

private:
    void paintStill(Canvas& canvas, bool papers) const;
};
