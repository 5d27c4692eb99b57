#pragma once

#include <QObject>

class QCoreApplication;

// Watches every event of the application for the harness's quit: a HarnessEvent with subtype
// quitSubtype asks the application to quit by its normal path (which closes the locker first)
// and goes no further; every other event passes unchanged. Owned by the application it watches.
class QuitMonitor final : public QObject {
    Q_OBJECT

public:
    static constexpr int quitSubtype = 42;

    explicit QuitMonitor(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
