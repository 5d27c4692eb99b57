#pragma once

#include "cabinet/model/Hit.h"
#include "desktop/MenuEntry.h"
#include "files/PaperDrag.h"

#include <QPointF>
#include <QPointer>
#include <QDrag>
#include <QMenu>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CabinetModel;
class QMimeData;

// The transparent layer over the cabinet drawing that takes the pointer and the keys where the
// cabinet model reports a hit: presses become clicks and double clicks, a drag on a paper hands
// the paper out (a locker paper as a private copy), a drag on anything else moves the panel, a
// right click opens the context menu, and Return, Space and Esc act on the selection. A press on
// no hit is left to the view beneath (the bubble's buttons). Holds no drawing state.
class InteractionView final : public QWidget {
    Q_OBJECT

public:
    // The state of a press.
    enum class Gesture { none, pressing, movingWindow, draggingFile };

    // Beyond this many points a press becomes a drag.
    static constexpr double dragThreshold = 3;
    static constexpr double lockerCopyFailedSeconds = 5;

    explicit InteractionView(CabinetModel& model, QWidget* parent = nullptr);
    ~InteractionView() override;

    // Maps a point of this view (from its top-left corner) to the design point.
    std::function<QPointF(QPointF)> toDesign = [](QPointF point) { return point; };
    // Where the window's top-left corner stands, and moving it there: the window's owner keeps
    // its own record, since the window system confirms moves only later.
    std::function<QPoint()> windowOrigin = [this] { return window()->pos(); };
    std::function<void(QPoint)> moveWindow = [this](QPoint topLeft) { window()->move(topLeft); };
    // The user has finished moving the panel.
    std::function<void()> onMoveEnded;
    // Runs a paper's drag to its end: the system's drag loop. Tests stand in for the drag loop
    // where no window system runs one.
    std::function<Qt::DropAction(QDrag&)> runDrag = [](QDrag& drag) {
        return drag.exec(PaperDrag::actions, Qt::CopyAction);
    };

    // A press that began on the cabinet is in progress (until release, or the paper drag's end).
    bool isTracking() const { return gesture_ != Gesture::none; }
    Gesture gesture() const { return gesture_; }
    // The paper being dragged out came from the locker.
    bool draggingFromLocker() const { return draggingFromLocker_; }
    // The context menu last opened, while it lives.
    QMenu* contextMenu() const { return menu_; }

    // The rows of the context menu for what a right click hit: "Open" for a binder the store lists,
    // a paper's own rows, then the general menu. Builds afresh each time.
    QList<MenuEntry> contextRows(const std::optional<Hit>& hit) const;

    // What a drag of that paper carries: its file URL, or for a locker paper the URL of a fresh
    // handed-out copy. Null when no copy can be made; the cabinet then says so.
    std::unique_ptr<QMimeData> dragData(const QString& path, bool inLocker);

Q_SIGNALS:
    // The context menu opened (true) or closed (false).
    void menuTracking(bool open);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);
    void showContextMenu(QMouseEvent* event);
    void dragPaper(const Hit& paper);
    void reset();

    CabinetModel& model_;
    Gesture gesture_ = Gesture::none;
    bool draggingFromLocker_ = false;
    std::optional<Hit> downHit_;
    QPointF downMouse_;
    QPoint downOrigin_;
    int clickCount_ = 1;
    QPointer<QMenu> menu_;
};
