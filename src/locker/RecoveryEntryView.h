#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RecoveryEntryFlow;

// The recovery-key window's content: why the key is needed, the key field, the last failure's
// sentence, and Cancel and "Open Locker". Holds no state of its own. finish ends the window with
// whether the locker is open; it is called at most once, so a late attempt of a cancelled window
// ends nothing.
class RecoveryEntryView final : public QWidget {
    Q_OBJECT

public:
    using Finish = std::function<void(bool unlocked)>;

    RecoveryEntryView(RecoveryEntryFlow& flow, std::optional<QString> reason, Finish finish, QWidget* parent = nullptr);

    static inline const QString defaultReason =
        QStringLiteral("Open the locker with the recovery key you saved when you set it up.");

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showTyped();
    void showError();
    void showWorking();

    RecoveryEntryFlow& flow_;
    QLineEdit* field_;
    QLabel* error_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QPushButton* open_;
};
