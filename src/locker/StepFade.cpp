/*
 * Cross-fades two steps by grabbing the window's picture and painting it over the new content with
 * falling opacity. leave() takes the picture and starts the animator, whose frames repaint until
 * progress() reaches 1 and then drop it. A null picture means that no fade is running.
 */
#include "locker/StepFade.h"

#include "platform/model/SteadyClock.h"

#include <QPainter>

const Timing StepFade::timing = Timing::easeOut(0.2);

namespace {

std::shared_ptr<const Clock> orSteady(std::shared_ptr<const Clock> clock)
{
    return clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

} // namespace

StepFade::StepFade(QWidget* window, Motion motion)
    : QWidget(window)
    , motion_(std::move(motion))
    , animator_(orSteady(motion_.clock))
{
    // The picture only shows; clicks reach the step beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    connect(&animator_, &Animator::frame, this, &StepFade::frame);
}

void StepFade::leave()
{
    QWidget* window = parentWidget();
    // Dropping the picture also ends a fade that was still running, so progress() reads 1 at once.
    if (!window->isVisible() || (motion_.reduceMotion && motion_.reduceMotion())) {
        leaving_ = QPixmap();
        hide();
        return;
    }
    // A fade still running is part of what shows, so a quick second change starts from it.
    leaving_ = window->grab();
    since_ = animator_.now();
    // The pixmap counts device pixels: at a scale of 2, a picture of 1600 by 1200 covers 800 by
    // 600 here.
    setGeometry(QRect(QPoint(0, 0), leaving_.deviceIndependentSize().toSize()));
    show();
    // The new step's widgets may have been stacked above this one since the last fade.
    raise();
    update();
    animator_.runUntil(since_ + timing.delay + timing.duration);
}

double StepFade::progress() const
{
    return leaving_.isNull() ? 1 : timing.progress(animator_.now() - since_);
}

void StepFade::paintEvent(QPaintEvent*)
{
    const double opacity = 1 - progress();
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, leaving_);
}

void StepFade::frame()
{
    if (progress() < 1) {
        update();
        return;
    }
    leaving_ = QPixmap();
    hide();
}
