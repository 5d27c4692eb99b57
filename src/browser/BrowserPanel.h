#pragma once

#include "browser/BrowserKeys.h"

#include <QSize>
#include <QWidget>

class BrowserModel;
class BrowserView;

// The browser's window: native decorations, 520 x 460, at least 380 x 340, holding the browser
// view. Closing only hides it. While no name field has the keyboard it turns keys into browser
// actions (BrowserKeys); a key it has no action for goes on as usual.
class BrowserPanel final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{520, 460};
    static constexpr QSize smallestSize{380, 340};

    explicit BrowserPanel(BrowserModel& browser, QWidget* parent = nullptr);

    BrowserView& view() const { return *view_; }

    // Carries out a key's action; needs-a-selection actions do nothing without one.
    void perform(BrowserKeys::Action action);

Q_SIGNALS:
    // The window manager's decoration around the window came or changed.
    void decorationChanged();
    // The window was hidden: closed, or its screen went.
    void hidden();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleKey(const QKeyEvent& event);
    void followDecoration();

    BrowserModel& browser_;
    BrowserView* view_;
    QSize decoration_; // the frame's size less the window's, last seen
};
