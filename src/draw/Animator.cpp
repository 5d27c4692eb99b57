/*
 * Emits frame() from two timers: a repeating one for continuous motion and a single-shot one for
 * steps. The signal carries no time, so listeners read the clock themselves.
 */
#include "draw/Animator.h"

#include <cmath>

Animator::Hold::Hold(Animator* animator)
    : animator_(animator)
{
}

Animator::Hold::Hold(Hold&& other) noexcept
    : animator_(other.animator_)
{
    // The emptied hold must not release in its destructor, or one hold would be counted down
    // twice.
    other.animator_.clear();
}

Animator::Hold& Animator::Hold::operator=(Hold&& other) noexcept
{
    if (this != &other) {
        // Lets go of its present hold first; otherwise that count would never come down and the
        // timer would run on.
        reset();
        animator_ = other.animator_;
        other.animator_.clear();
    }
    return *this;
}

Animator::Hold::~Hold()
{
    reset();
}

void Animator::Hold::reset()
{
    if (Animator* animator = animator_.data()) {
        animator_.clear();
        animator->release();
    }
}

Animator::Animator(std::shared_ptr<const Clock> clock, QObject* parent, int frameMs)
    : QObject(parent)
    , clock_(std::move(clock))
{
    timer_.setInterval(frameMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Animator::tick);
    step_.setSingleShot(true);
    step_.setTimerType(Qt::PreciseTimer);
    connect(&step_, &QTimer::timeout, this, [this] {
        // Reset before the signal, because a listener may call frameAt() in answer and its new
        // time must survive.
        stepAt_ = std::numeric_limits<double>::infinity();
        Q_EMIT frame();
    });
}

Animator::~Animator() = default;

void Animator::runUntil(double time)
{
    // A shorter motion never cuts a longer one off: with 5 set, asking for 3 leaves 5.
    until_ = std::max(until_, time);
    startIfNeeded();
}

void Animator::frameAt(double time)
{
    if (step_.isActive() && stepAt_ <= time)
        return;
    stepAt_ = time;
    // Never early: the frame must see the step it was asked for.
    step_.start(int(std::max(0.0, std::ceil((time - now()) * 1000))));
}

Animator::Hold Animator::hold()
{
    ++holds_;
    startIfNeeded();
    return Hold(this);
}

void Animator::release()
{
    if (holds_ > 0)
        --holds_;
}

void Animator::startIfNeeded()
{
    // Starting an active timer again would restart its interval and put off the tick already due.
    if ((holds_ > 0 || now() < until_) && !timer_.isActive())
        timer_.start();
}

void Animator::tick()
{
    const bool moving = holds_ > 0 || now() < until_;
    Q_EMIT frame();
    if (!moving)
        timer_.stop();
}
