#pragma once

#include <QPointF>
#include <QRectF>

// Where the site's layers sit on the cabinet's 560 x 650 design canvas (y down), and the points
// about which a web page turns the moving parts. Everything follows the cabinet's own drawing.
namespace PlateGeometry {

inline constexpr QRectF canvas{0, 0, 560, 650};
inline constexpr QRectF shell{130, 122, 300, 430};
inline constexpr QRectF interior{138, 130, 284, 414};
// The pair of doors; each door is one half.
inline constexpr QRectF doors{133, 125, 294, 424};
inline constexpr QRectF leftDoor{doors.x(), doors.y(), doors.width() / 2, doors.height()};
inline constexpr QRectF rightDoor{doors.x() + doors.width() / 2, doors.y(), doors.width() / 2, doors.height()};
inline constexpr QRectF locker{292, 280, 112, 110};
// Room around the compartment for what stands out of it (hinges, the open door's edge).
inline constexpr double lockerMargin = 12;
inline constexpr QRectF lockerPlate{locker.x() - lockerMargin, locker.y() - lockerMargin,
                                    locker.width() + 2 * lockerMargin, locker.height() + 2 * lockerMargin};
inline constexpr QRectF lockerDoor{locker.x() + 5, locker.y() + 5, 102, 100};
// The keyhole on the right door, where the key hangs.
inline constexpr QPointF keyhole{rightDoor.x() + 9, rightDoor.y() + 276};
// The key (20 x 64) with 4 points of room on every side for its tassel's swing.
inline constexpr double keyMargin = 4;
inline constexpr QRectF keyPlate{keyhole.x() - keyMargin, keyhole.y() - keyMargin, 20 + 2 * keyMargin,
                                 64 + 2 * keyMargin};
inline constexpr QRectF plant{156, 16, 100, 100};

// The key swings about its top centre, 3 points below the keyhole's top.
inline constexpr QPointF keyPivot{keyhole.x() + 10, keyhole.y() + 3};
// The whole plant wobbles about the point at half its box's width and 90 % of its height.
inline constexpr QPointF wobblePivot{plant.x() + plant.width() / 2, plant.y() + plant.height() * 0.9};

} // namespace PlateGeometry
