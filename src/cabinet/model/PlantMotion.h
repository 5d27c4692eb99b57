#pragma once

#include "platform/model/ModelClock.h"

#include <QObject>

#include <memory>
#include <optional>

// The plant on top of the cabinet as the drawing moves it: the wobbles asked of it, a counter the
// drawing plays, and the gentle sway that each wake keeps going for a while and that always ends
// on a whole period. The clock times the sway and gives its start. Main thread only.
class PlantMotion final : public QObject {
    Q_OBJECT

public:
    // Seconds.
    static constexpr double period = 6;   // one full sway
    static constexpr double wakeTime = 6; // how long a wake keeps the plant swaying at least

    explicit PlantMotion(std::shared_ptr<ModelClock> clock, QObject* parent = nullptr);
    ~PlantMotion() override;

    // The panel is on screen (the desktop controller follows its occlusion); the plant sways only then.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    int wobbleCount() const { return wobbleCount_; }
    // Every assignment, also of the same count, keeps the plant swaying for wakeTime.
    void setWobbleCount(int count);
    void wobble() { setWobbleCount(wobbleCount_ + 1); }
    // When the current sway began, on the clock's scale; none while the plant is still. Setting it
    // starts no timer.
    const std::optional<double>& swayStart() const { return swayStart_; }
    void setSwayStart(const std::optional<double>& start);

    // Keeps the plant swaying at least that many seconds more, ending on a whole period.
    void wake(double seconds);

Q_SIGNALS:
    void visibleChanged();
    void wobbleCountChanged();
    void swayStartChanged();

private:
    std::shared_ptr<ModelClock> clock_;
    bool visible_ = true;
    int wobbleCount_ = 0;
    std::optional<double> swayStart_;
    std::unique_ptr<ModelClock::Timer> restTimer_;
};
