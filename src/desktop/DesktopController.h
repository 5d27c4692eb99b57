#pragma once

#include "platform/model/ModelClock.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTimer>

#include <memory>
#include <optional>

class Animator;
class CabinetModel;
class DesktopContentView;
class DesktopPanel;
class DesktopWindowing;
class FrameWatch;
class MotionStore;
class QWidget;

// Keeps the desktop panel that shows the cabinet: its window, placement, size, the raise above
// other windows and the pointer rules that decide where clicks pass through. Main thread only.
//
// Where the panel takes the pointer is an input region: the cabinet's rectangle for the door
// state and, while a bubble has buttons, the bubble band. A press that began there keeps the
// pointer (the window system's own grab) until it is released, wherever it goes. Frames come only
// while something moves.
class DesktopController final : public QObject {
    Q_OBJECT

public:
    // Seconds.
    static constexpr double raiseSeconds = 12;
    static constexpr double afterVisitSeconds = 1.5;

    explicit DesktopController(CabinetModel& model, QObject* parent = nullptr);
    DesktopController(CabinetModel& model, std::unique_ptr<DesktopWindowing> windowing, QObject* parent = nullptr);
    ~DesktopController() override;

    // Puts the panel on its preferred screen at its stored or default place.
    void place();
    // Shows the panel at the desktop level (start-up).
    void show();
    // Whether the panel has been on screen (exposed) at least once.
    bool wasShown() const { return wasShown_; }
    // Raises the panel above other windows for 12 s ("Show Tavelin").
    void raise();
    // The panel window, for the shell and the harness.
    QWidget* panel() const;
    // The panel's frame as the window system holds it now (Qt's record of it can lag behind);
    // none where the window system cannot tell.
    std::optional<QRect> shownFrame() const;
    DesktopContentView& content() const { return *content_; }
    Animator& animator() const { return *animator_; }

    bool isRaised() const { return raised_; }
    // The window system holds the panel below ordinary windows, as at start-up; none where the
    // window system cannot tell.
    std::optional<bool> atDesktopLevel() const;
    bool pointerVisitedWhileRaised() const { return pointerVisitedWhileRaised_; }
    bool loweringPending() const { return lowering_ != nullptr; }

    // Counts menus opening and closing: while any is open the panel leaves the pointer alone.
    void menuTracking(bool began);
    // Takes the pointer where it is now, as a mouse event would.
    void pointerChanged();

    // The panel's size at the current size setting: 560 s x (650 s + 84), whole pixels high.
    QSizeF exactSize() const;
    // The cabinet's rectangle in panel points for the door state, and the bubble band while a
    // bubble has buttons; the region that takes the pointer.
    QList<QRectF> pointerRegion() const;

Q_SIGNALS:
    // The panel is on screen for the first time: work the first frame does not need can start.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerChanged(std::optional<QPointF> panelPoint);
    void scheduleLowering(double seconds);
    void lower();
    void applySize();
    void applyPointerRegion();
    void setFrame(const QRectF& frame);
    void keepWindowGeometry();
    void followCompositor();

    CabinetModel& model_;
    std::unique_ptr<DesktopWindowing> windowing_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<MotionStore> motion_;
    // Decides when the content is drawn again.
    std::unique_ptr<FrameWatch> watch_;
    std::unique_ptr<DesktopPanel> panel_;
    DesktopContentView* content_;
    // The frame last asked of the window system, by placing, resizing or the user's move.
    QRect frame_;
    bool raised_ = false;
    bool wasShown_ = false;
    bool pointerVisitedWhileRaised_ = false;
    std::unique_ptr<ModelClock::Timer> lowering_;
    int openMenus_ = 0;
    // Looks again at where the X server holds the window, while Qt's record of it differs.
    QTimer geometryCheck_;
    int geometryLooks_ = 0;
    static constexpr int maxGeometryLooks = 10;
};
