#pragma once

#include <QWidget>

// The frameless window that holds the cabinet on the desktop: a tool window (no task bar entry,
// no decoration, no shadow) that stays under ordinary windows and is shown without taking focus.
// Translucent: a compositor blends it, and without one the controller cuts it to what it draws.
// Keeps no state; the controller places and raises it. The window manager's close (Alt+F4, a
// pager's close) is refused: the cabinet lives as long as Tavelin does, and only Quit ends both.
class DesktopPanel final : public QWidget {
    Q_OBJECT

public:
    explicit DesktopPanel(QWidget* parent = nullptr);

    // The content fills the panel.
    void setContent(QWidget* content);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* content_ = nullptr;
};
