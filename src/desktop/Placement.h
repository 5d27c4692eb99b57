#pragma once

#include "desktop/ScreenInfo.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class Prefs;

// Where the panel stands: per display, the panel's bottom-centre point relative to the display's
// bottom-left corner (x right, y up) in Prefs::placements, and the display it was last put on in
// Prefs::lastDisplay. Frames are in global coordinates, y down. Stateless.
namespace Placement {

// The screen's identity across launches: "manufacturer/model/serial" when it reports a serial
// number, else "display-" and its connector, else "main".
QString key(const ScreenInfo& screen);

// The screen last saved on, else the first one; none without screens.
std::optional<ScreenInfo> preferredScreen(const QList<ScreenInfo>& screens, const Prefs& prefs);

// The panel's frame of that size on the screen at the stored place, or 24 points right of the
// available area's left edge and 4 points above its bottom; kept where at least 170 s points of
// the cabinet show on both sides of its centre, its bottom no more than 24 s points below the
// available area and its bubble band no more than that band above it. The left and bottom edges
// are whole points (halves away from zero).
QRectF frame(QSizeF size, double scale, const ScreenInfo& screen, const Prefs& prefs);

// The frame moved only as far as needed to keep the cabinet on the screen by the rules of frame(),
// its left and bottom edges whole points.
QRectF keptOnScreen(const QRectF& frame, double scale, const ScreenInfo& screen);

// The screen under the frame's centre, else the first one; none without screens.
std::optional<ScreenInfo> screenUnder(const QRectF& frame, const QList<ScreenInfo>& screens);

// Stores the frame's place on the screen under its centre (else the first screen) and makes that
// screen the last display. Nothing without screens.
void save(const QRectF& frame, const QList<ScreenInfo>& screens, Prefs& prefs);

} // namespace Placement
