#pragma once

#include <QList>
#include <QObject>

class CabinetModel;
class QAction;
class QWidget;

// The key shortcuts the menus show (Ctrl+, for Settings, Ctrl+Q for Quit), answered in every
// window of Tavelin: the panel, the browser, settings, the tour, feedback, the preview and any
// window shown later. One action per shortcut, added to each window as it shows, so a press fires
// it once whichever window has the keyboard. The rows and their work are the menu's own.
class WindowShortcuts final : public QObject {
    Q_OBJECT

public:
    explicit WindowShortcuts(CabinetModel& model, QObject* parent = nullptr);
    ~WindowShortcuts() override;

    const QList<QAction*>& actions() const { return actions_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QWidget& window) const;

    QList<QAction*> actions_;
};
