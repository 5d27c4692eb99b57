#pragma once

#include <QPointF>
#include <QRectF>

// The fixed rectangles of the cabinet in its 560 x 650 design space (y down) that hit testing,
// drop targets and the hover label answer to.
namespace CabinetFrames {

inline constexpr QRectF body{118, 14, 324, 614};
inline constexpr QRectF withOpenDoors{14, 14, 532, 614};
inline constexpr QRectF closedDoors{133, 125, 294, 424};
inline constexpr QRectF plant{160, 14, 96, 92};
inline constexpr QRectF lockerCompartment{292, 280, 112, 110};
inline constexpr QRectF openLockerDoor{250, 274, 44, 122};
inline constexpr QRectF lamp{166, 128, 228, 18};
inline constexpr QRectF note{40, 154, 85, 178};
inline constexpr QRectF openLeftDoor{22, 96, 112, 482};
inline constexpr QRectF openRightDoor{426, 96, 112, 482};
// The origins of the shelf and binder layout and of the locker's paper layout.
inline constexpr QRectF interior{138, 130, 284, 414};
inline constexpr QRectF lockerLining{298, 286, 100, 98};

} // namespace CabinetFrames
