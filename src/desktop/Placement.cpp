#include "desktop/Placement.h"

#include "settings/Prefs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double defaultInset = 24;   // from the available area's left edge
constexpr double defaultLift = 4;     // above the available area's bottom
constexpr double shownHalfWidth = 170; // design points on each side of the centre kept on screen
constexpr double sinkBelow = 24;      // design points the cabinet may sink below the bottom
constexpr double bubbleBand = 84;

// The stored anchor of the screen: exactly two finite numbers, else none.
std::optional<QPointF> storedOffset(const Prefs& prefs, const QString& key)
{
    const auto placements = prefs.placements();
    const auto found = placements.find(key);
    if (found == placements.end() || found->size() != 2)
        return std::nullopt;
    const double dx = found->at(0);
    const double dy = found->at(1);
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    return QPointF(dx, dy);
}

bool containsHalfOpen(const QRectF& rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

} // namespace

namespace Placement {

QString key(const ScreenInfo& screen)
{
    if (!screen.serial.isEmpty())
        return screen.manufacturer + u'/' + screen.model + u'/' + screen.serial;
    if (!screen.connector.isEmpty())
        return QStringLiteral("display-") + screen.connector;
    return QStringLiteral("main");
}

std::optional<ScreenInfo> preferredScreen(const QList<ScreenInfo>& screens, const Prefs& prefs)
{
    if (const auto last = prefs.lastDisplay()) {
        const auto match = std::find_if(screens.begin(), screens.end(),
                                        [&](const ScreenInfo& screen) { return key(screen) == *last; });
        if (match != screens.end())
            return *match;
    }
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

QRectF frame(QSizeF size, double scale, const ScreenInfo& screen, const Prefs& prefs)
{
    const double w = size.width();
    const double h = size.height();
    const QRectF& vf = screen.available;

    // The anchor is the panel's bottom-centre point; y is its bottom edge, measured downward.
    QPointF anchor;
    if (const auto offset = storedOffset(prefs, key(screen)))
        anchor = {screen.frame.left() + offset->x(), screen.frame.bottom() - offset->y()};
    else
        anchor = {vf.left() + defaultInset + w / 2, vf.bottom() - defaultLift};
    return keptOnScreen({anchor.x() - w / 2, anchor.y() - h, w, h}, scale, screen);
}

QRectF keptOnScreen(const QRectF& frame, double scale, const ScreenInfo& screen)
{
    const double w = frame.width();
    const double h = frame.height();
    const QRectF& vf = screen.available;
    double x = frame.center().x();
    double bottom = frame.bottom();

    // Lower bound first, upper bound last: with an empty range the upper one wins. Upward, the
    // lower bound is the deepest the bottom may sink, the upper one the highest the band may rise.
    x = std::max(x, vf.left() + shownHalfWidth * scale);
    x = std::min(x, vf.right() - shownHalfWidth * scale);
    bottom = std::min(bottom, vf.bottom() + sinkBelow * scale);
    bottom = std::max(bottom, vf.top() + h - bubbleBand);

    const double left = std::round(x - w / 2);
    const double roundedBottom = std::round(bottom);
    return {left, roundedBottom - h, w, h};
}

std::optional<ScreenInfo> screenUnder(const QRectF& frame, const QList<ScreenInfo>& screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const QPointF probe = frame.center();
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const ScreenInfo& screen) { return containsHalfOpen(screen.frame, probe); });
    return under != screens.end() ? *under : screens.first();
}

void save(const QRectF& frame, const QList<ScreenInfo>& screens, Prefs& prefs)
{
    const std::optional<ScreenInfo> screen = screenUnder(frame, screens);
    if (!screen)
        return;
    const QString screenKey = key(*screen);

    auto placements = prefs.placements();
    placements.insert(screenKey, {frame.center().x() - screen->frame.left(), screen->frame.bottom() - frame.bottom()});
    prefs.setPlacements(placements);
    prefs.setLastDisplay(screenKey);
}

} // namespace Placement
