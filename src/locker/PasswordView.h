#pragma once

#include <QWidget>

class PasswordFlow;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The password dialog: why the locker asks, the PAM modules' messages as they come, their
// question with a field for the answer, Cancel and OK. It is up while its flow says so; closing
// it, Cancel and Escape dismiss the check. Holds no state of its own.
class PasswordView final : public QWidget {
    Q_OBJECT

public:
    explicit PasswordView(PasswordFlow& flow, QWidget* parent = nullptr);

    // "Tavelin wants to open the Locker." for the reason "open the Locker".
    static QString headingFor(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showReason();
    void showMessages();
    void showQuestion();
    void showTyped();
    void showShown();

    PasswordFlow& flow_;
    QLabel* heading_;
    QVBoxLayout* messages_;
    QWidget* questionRow_;
    QLabel* questionText_;
    QLineEdit* field_;
    QPushButton* cancel_;
    QPushButton* ok_;
};
