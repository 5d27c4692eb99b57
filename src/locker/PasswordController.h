#pragma once

#include "locker/LockerContext.h"

#include <QObject>

#include <memory>

class PasswordFlow;
class PasswordView;

namespace Unlock {
class Prompter;
}

// Owns the password dialog and makes it the face of every check of the user that authentication()
// runs: its prompter carries each prompt from the check's thread to the dialog on the main thread
// and waits for the answer there. The dialog's window is made once, when first needed, and kept. Main thread.
class PasswordController final : public QObject {
    Q_OBJECT

public:
    explicit PasswordController(QObject* parent = nullptr);
    ~PasswordController() override;

    // The locker's check of the user, asked through this dialog while it lives; once the
    // controller is gone, the user cannot be checked.
    LockerContext::Authenticate authentication() const;

    PasswordFlow& flow() const { return *flow_; }
    // Made when first asked for or when the flow first changes: start-up does not pay for a
    // window that most runs never show.
    PasswordView& view() const;

    // The bridge between the check and the dialog (tests drive it directly).
    std::shared_ptr<Unlock::Prompter> prompter() const { return prompter_; }

private:
    PasswordFlow* flow_;
    mutable std::unique_ptr<PasswordView> view_;
    std::shared_ptr<Unlock::Prompter> prompter_;
};
