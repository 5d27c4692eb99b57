#pragma once

#include "dev/ShotFixtures.h"
#include "settings/Lamp.h"
#include "settings/PlantKind.h"

#include <QColor>
#include <QImage>
#include <QString>

// Small cabinets side by side, a caption under each: the four plants, and the four lamp colours
// by day and by night. Drawn from the cabinet scene itself, without the panel's bubble band.
namespace LineUp {

inline constexpr QRgb dayInk = 0x3B3732;
inline constexpr QRgb dayGround = 0xE9E3D9;
inline constexpr QRgb nightGround = 0x1C1F27;
// White at 85 % on the night line-up.
inline constexpr double nightInkOpacity = 0.85;

QString caption(PlantKind kind);
QString caption(Lamp lamp);

// The top strip of each closed, empty cabinet with its plant, 300 x 160 points a cell; always
// at two pixels per point.
QImage plants();
// Each open cabinet with the four sample papers and five binders at half size, 280 x 325 points
// a cell, sage by day and slate at night.
QImage lamps(const ShotFixtures& fixtures, bool night, double scale);

} // namespace LineUp
