#pragma once

#include "locker/StepFade.h"

#include <QWidget>

#include <array>
#include <functional>

class LockerSetupFlow;
class QLabel;
class QLineEdit;
class QPushButton;

// The locker set-up window's content: the flow's current step, each a column of texts, the
// recovery key, the confirmation field and the step's buttons. Holds no state of its own: every
// widget shows the flow, and every button calls it. finish ends the window (true from the done
// step); it is called at most once. Closing the window with its close button changes nothing.
// A change of step cross-fades, timed by the motion's clock.
class LockerSetupView final : public QWidget {
    Q_OBJECT

public:
    using Finish = std::function<void(bool done)>;

    LockerSetupView(LockerSetupFlow& flow, Finish finish, StepFade::Motion motion = {}, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One step's column and its cancelling and default buttons.
    struct Page {
        QWidget* widget = nullptr;
        QPushButton* cancel = nullptr;
        QPushButton* primary = nullptr;
    };

    Page intro();
    Page keyStep();
    Page confirm();
    Page creating();
    Page done();
    Page failed();

    void showStep();
    void showTyped();
    void showCopied();

    LockerSetupFlow& flow_;
    std::array<Page, 6> pages_;
    QLabel* keyLabel_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QLineEdit* confirmField_ = nullptr;
    QLabel* mismatch_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QLabel* failure_ = nullptr;
    StepFade* fade_ = nullptr;
};
