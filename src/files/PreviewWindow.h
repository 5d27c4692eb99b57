#pragma once

#include <QWidget>

class QPlainTextEdit;
class QuickLookController;

// The Preview window: draws what its controller holds (a picture, a text, or a paper's icon,
// name, kind and size) and is shown while the controller says so. Space or Escape closes it.
// Holds nothing of its own but the text view it shows a text in.
class PreviewWindow final : public QWidget {
    Q_OBJECT

public:
    explicit PreviewWindow(QuickLookController& controller, QWidget* parent = nullptr);

    static constexpr QSize defaultSize{640, 480};

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showContent();
    void followShown();
    void present();
    void paintImage(QPainter& painter);
    void paintInfo(QPainter& painter);

    QuickLookController& controller_;
    QPlainTextEdit* text_;
};
