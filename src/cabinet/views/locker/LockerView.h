#pragma once

#include "cabinet/views/DrawPass.h"
#include "draw/Canvas.h"
#include "draw/Spring.h"
#include "locker/Locker.h"

#include <QSizeF>

// The locker compartment, 112 x 110: velvet with its keepsakes and papers, the metal door and the
// status light. The door swings open on a spring while the locker is open; the light pulses while
// it opens or closes. Both motions are kept in the pass's motion store.
struct LockerView {
    static constexpr QSizeF size{112, 110};
    static constexpr double openAngle = 114;
    static constexpr Spring doorSpring{0.75, 0.7, 0};

    const DrawPass& pass;
    CabinetFrame::LockerShown locker;
    // Which of the locker's papers are hovered and selected.
    CabinetFrame::Pointer pointer;
    bool showsBangle = true;
    bool showsDoor = true;
    bool showsPassportBook = true;

    Locker::State state() const;
    bool isUnlocked() const { return state() == Locker::State::unlocked; }
    // The door's angle now, on its way to 114 degrees while unlocked and to 0 otherwise.
    double doorAngle() const;
    // The status light's opacity now: 1 unless it pulses.
    double lightOpacity() const;

    void paint(Canvas& canvas) const;
};
