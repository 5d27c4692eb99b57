#pragma once

#include "draw/Animator.h"
#include "draw/Timing.h"
#include "platform/model/Clock.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

// The change of a window from one step to the next: a picture of the window as it showed, laid
// over its new content, fades out eased over a fifth of a second, so the steps cross-fade. With
// less motion asked for, or while the window is hidden, the new step simply shows.
class StepFade final : public QWidget {
    Q_OBJECT

public:
    struct Motion {
        // Times the fade; the steady clock when none.
        std::shared_ptr<const Clock> clock;
        // Whether the user asked for less motion; never when none.
        std::function<bool()> reduceMotion;
    };

    static const Timing timing;

    StepFade(QWidget* window, Motion motion);

    // Call just before the window shows another step: keeps its picture as it shows now.
    void leave();
    // How far the last step has faded away: 0 as it leaves, 1 once it is gone.
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void frame();

    Motion motion_;
    Animator animator_;
    QPixmap leaving_;
    double since_ = 0;
};
