#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QuickLookController;

// The Preview window, one for the cabinet and the browser: draws what its controller holds (a
// picture or a PDF's first page scaled to fit, a text, or a paper's icon, name, kind and size)
// and is up while the controller says so. It comes to the front with the keyboard when the
// controller presents it; Space or Escape closes it, and the keyboard goes back to the window
// it was opened from.
class PreviewWindow final : public QWidget {
    Q_OBJECT

public:
    explicit PreviewWindow(QuickLookController& controller, QWidget* parent = nullptr);

    static constexpr QSize defaultSize{640, 480};

    // Shows the window in front, taking the keyboard from the window that has it.
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showContent();
    void followShown();
    void paintImage(QPainter& painter);
    void paintInfo(QPainter& painter);

    QuickLookController& controller_;
    QPlainTextEdit* text_;
    // The window that had the keyboard when the preview came up; it gets it back.
    QPointer<QWidget> opener_;
};
