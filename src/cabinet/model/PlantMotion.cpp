/*
 * Runs the plant's sway as a start time and one rest timer: the first wake sets the start, later
 * ones keep it and time the end anew, and the timer clears it.
 */
#include "cabinet/model/PlantMotion.h"

#include "platform/model/AssignChanged.h"

#include <cmath>

PlantMotion::PlantMotion(std::shared_ptr<ModelClock> clock, QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
{
}

PlantMotion::~PlantMotion() = default;

void PlantMotion::setVisible(bool visible)
{
    assignChanged(this, visible_, visible, &PlantMotion::visibleChanged);
}

void PlantMotion::setWobbleCount(int count)
{
    assignChanged(this, wobbleCount_, count, &PlantMotion::wobbleCountChanged);
    wake(wakeTime);
}

void PlantMotion::setSwayStart(const std::optional<double>& start)
{
    assignChanged(this, swayStart_, start, &PlantMotion::swayStartChanged);
}

void PlantMotion::wake(double seconds)
{
    // One clock for the start and the rest, so the sway always ends on a whole period.
    const double now = clock_->now();
    const double start = swayStart_.value_or(now);
    if (!swayStart_)
        setSwayStart(now);
    // A sway begun at 10 and woken at 13 for 6 s needs 9 / 6 = 1.5 periods, rounded up to 2: it
    // ends at 22, 9 s from now. At least one period is run, even for 0 seconds.
    const double cycles = std::max(1.0, std::ceil((now - start + seconds) / period));
    const double end = start + period * cycles;
    restTimer_ = clock_->start(end - now, [this] { setSwayStart(std::nullopt); });
}
