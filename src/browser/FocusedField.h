#pragma once

#include <QLineEdit>

#include <functional>

// The field of every name typed in the browser: it takes the keyboard when shown, writes each
// change through, commits on Return or when it loses the keyboard, cancels on Escape, and ends
// once: after a commit or a cancel nothing further is reported.
class FocusedField final : public QLineEdit {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(const QString&)> write;
        std::function<void()> commit;
        std::function<void()> cancel;
    };

    FocusedField(const QString& text, const QString& placeholder, Actions actions, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void end(const std::function<void()>& action);

    Actions actions_;
    bool ended_ = false;
};
