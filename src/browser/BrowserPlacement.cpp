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
    const double x = right + w <= available.right() ? right : left;
    const double y = anchor.top() + topLevel * s + bubbleBand;
    return inside(QRectF(QPointF(x, y), QSizeF(w, h)), available);
}

QPoint inside(const QRectF& window, const QRectF& available)
{
    // Lower bound first, so that the far edge wins for a window larger than the screen.
    const double x = std::min(std::max(window.left(), available.left() + margin), available.right() - window.width() - margin);
    const double y = std::min(std::max(window.top(), available.top() + margin), available.bottom() - window.height() - margin);
    return QPoint(int(std::round(x)), int(std::round(y)));
}

QSizeF fitted(const QSizeF& window, const QMarginsF& decoration, const QRectF& available, const QSizeF& smallest)
{
    const QSizeF room = available.size() - QSizeF(2 * margin + decoration.left() + decoration.right(),
                                                  2 * margin + decoration.top() + decoration.bottom());
    return window.boundedTo(room).expandedTo(smallest);
}

} // namespace BrowserPlacement
