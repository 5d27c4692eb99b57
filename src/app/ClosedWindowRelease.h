#pragma once

#include "platform/model/ModelClock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

// Lets go of what the windows held once a window other than the cabinet's panel closes: the
// owner forgets its closed windows, the shared drawing cache and Qt's pixmap cache are emptied and the freed pages go
// back to the system. Waits a moment after the last window hides, so a window reopened at once
// comes back as it was, a window deleted on closing is gone first and several closing together
// cost one release. Main thread only.
class ClosedWindowRelease final : public QObject {
    Q_OBJECT

public:
    // Seconds from the last window hiding to the release.
    static constexpr double delaySeconds = 1;
    // Seconds from the release to one more return of freed pages: the cabinet redraws what the
    // release emptied, and the scraps of that go back too.
    static constexpr double settleSeconds = 3;

    // Watches every window of the application but `kept`, which may be none; `forget` drops the
    // windows that are closed by then.
    ClosedWindowRelease(std::shared_ptr<ModelClock> clock, QWidget* kept, std::function<void()> forget = {},
                        QObject* parent = nullptr);
    ~ClosedWindowRelease() override;

    // How many releases ran, and how many times freed pages went back to the system.
    int releases() const { return releases_; }
    int trims() const { return trims_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void release();
    void trim();

    std::shared_ptr<ModelClock> clock_;
    QPointer<QWidget> kept_;
    std::function<void()> forget_;
    std::unique_ptr<ModelClock::Timer> pending_;
    std::unique_ptr<ModelClock::Timer> settle_;
    int releases_ = 0;
    int trims_ = 0;
};
