#include "browser/BrowserPlacement.h"

#include "cabinet/layout/CabinetFrames.h"

#include <algorithm>
#include <cmath>

namespace BrowserPlacement {

namespace {

// The desktop panel is 560·s wide; its top 84 points hold the speech bubbles.
constexpr double designWidth = 560;
constexpr double bubbleBand = 84;
// The cabinet with its doors open, from design x 14 to 546.
constexpr double bodyLeft = CabinetFrames::withOpenDoors.left();
constexpr double bodyRight = CabinetFrames::withOpenDoors.right();
constexpr double topLevel = 104;
constexpr double gap = 8;
constexpr double margin = 8;

} // namespace

std::optional<Screen> screenFor(const QRectF& anchor, const QList<Screen>& screens)
{
    for (const Screen& screen : screens) {
        if (screen.geometry.intersects(anchor))
            return screen;
    }
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

QPoint origin(const QRectF& anchor, const QRectF& available, const QSizeF& window)
{
    const double w = window.width();
    const double h = window.height();
    const double s = anchor.width() / designWidth;
    const double right = anchor.left() + bodyRight * s + gap;
    const double left = anchor.left() + bodyLeft * s - gap - w;
    double x = right + w <= available.right() ? right : left;
    double y = anchor.top() + topLevel * s + bubbleBand;
    // Lower bound first, so that the far edge wins for a window larger than the screen.
    x = std::min(std::max(x, available.left() + margin), available.right() - w - margin);
    y = std::min(std::max(y, available.top() + margin), available.bottom() - h - margin);
    return QPoint(int(std::round(x)), int(std::round(y)));
}

} // namespace BrowserPlacement
