#pragma once

#include "platform/model/Clock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <memory>

// Asks for frames while something moves, and only then: callers say until when their motion
// lasts (runUntil) or hold it open while a loop runs (hold). The timer stops, after one last
// frame, once every motion has come to rest.
class Animator final : public QObject {
    Q_OBJECT

public:
    // Keeps frames coming while it lives; move it, drop it to let go. Safe to outlive the animator.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();
        explicit operator bool() const { return !animator_.isNull(); }

    private:
        friend class Animator;
        explicit Hold(Animator* animator);
        void reset();
        QPointer<Animator> animator_;
    };

    explicit Animator(std::shared_ptr<const Clock> clock, QObject* parent = nullptr, int frameMs = 16);
    ~Animator() override;

    double now() const { return clock_->now(); }
    const std::shared_ptr<const Clock>& clock() const { return clock_; }

    // Something moves until this clock time (a rest time of the kit's animations).
    void runUntil(double time);
    // One frame at that clock time and none in between on its account: for what moves in steps.
    // Of several asked for, the earliest comes; the frame's pass asks for the next one.
    void frameAt(double time);
    [[nodiscard]] Hold hold();

    bool isRunning() const { return timer_.isActive(); }
    // A frame asked for with frameAt is yet to come.
    bool hasFrameDue() const { return step_.isActive(); }
    // One frame: what the timer does; public so that tests step time themselves.
    void tick();

Q_SIGNALS:
    void frame();

private:
    void release();
    void startIfNeeded();

    std::shared_ptr<const Clock> clock_;
    QTimer timer_;
    QTimer step_;
    double stepAt_ = std::numeric_limits<double>::infinity();
    double until_ = -std::numeric_limits<double>::infinity();
    int holds_ = 0;
};
