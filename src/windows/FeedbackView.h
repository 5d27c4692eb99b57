#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class FeedbackFlow;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class Workspace;

// The "Send Feedback" window's content: the form (message, reply address, the system-line switch,
// a failure line with a way to mail instead, Cancel and Send) and, once the post has gone, the
// thank-you face. Everything it shows follows the flow; it keeps nothing of its own. Without a web
// site to post to, the form offers mail only.
class FeedbackView final : public QWidget {
    Q_OBJECT

public:
    using Close = std::function<void()>;

    static inline const QString title = QStringLiteral("Send Feedback");
    static inline const QString intro =
        QStringLiteral("What’s working, what isn’t, what you’d like it to do. We read every note.");
    static inline const QString messagePlaceholder = QStringLiteral("Tell us anything");
    static inline const QString emailPlaceholder = QStringLiteral("Your email, if you’d like a reply");
    static inline const QString detailsSwitch = QStringLiteral("Include Tavelin and system versions");
    static inline const QString detailsOff = QStringLiteral("Only what you write is sent.");
    static inline const QString filesNote = QStringLiteral("Nothing about your files is sent.");
    static inline const QString emailInstead = QStringLiteral("Email Instead");
    static inline const QString thanks = QStringLiteral("Thank you");
    static inline const QString onItsWay = QStringLiteral("It’s on its way to us.");

    // close closes the window (Cancel, Done, Escape); the workspace opens the mail app.
    FeedbackView(FeedbackFlow& flow, Close close, Workspace& workspace, QWidget* parent = nullptr);

    // The caption under the form, naming the contact address when there is one.
    static QString caption(const QString& contactAddress);
    // The thank-you line, naming the reply address when one was given.
    static QString sentText(const std::optional<QString>& email);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeForm();
    QWidget* makeSent();
    void showStage();
    void showMessage();
    void showDetails();
    void edited();
    void compose();

    FeedbackFlow& flow_;
    Close close_;
    Workspace& workspace_;

    QWidget* form_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QLineEdit* email_ = nullptr;
    QCheckBox* details_ = nullptr;
    QLabel* detailsLine_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failureText_ = nullptr;
    QProgressBar* spinner_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* mail_ = nullptr;

    QWidget* sent_ = nullptr;
    QLabel* sentText_ = nullptr;
    QPushButton* done_ = nullptr;
};
