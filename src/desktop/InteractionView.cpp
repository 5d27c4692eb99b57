/*
 * Turns raw mouse and key events into clicks, panel moves, paper drags and menu rows, using a
 * small state machine kept in gesture_. A left press that hits the cabinet records the hit, the
 * pointer and the window origin; later moves choose between moving the panel and dragging a paper,
 * and the release either clicks or ends the move. A paper drag runs its own loop inside the move
 * handler and resets the press itself. The model decides what lies under the pointer.
 */
#include "desktop/InteractionView.h"

#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "desktop/MenuContent.h"
#include "files/Binder.h"
#include "files/Handoff.h"
#include "files/Opener.h"
#include "files/ShelfStore.h"

#include <QDrag>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

constexpr int dragIconSize = 64;

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

InteractionView::InteractionView(CabinetModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking also delivers moves with no button down; mouseMoveEvent drops them because downHit_
    // is empty then.
    setMouseTracking(true);
}

InteractionView::~InteractionView() = default;

void InteractionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        showContextMenu(event);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    press(event, 1);
}

// Qt has no click count: the second press of a double click arrives as its own event, and is a
// press with a count of two, never a second single click.
void InteractionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    press(event, 2);
}

void InteractionView::press(QMouseEvent* event, int clickCount)
{
    const std::optional<Hit> hit = model_.hit(toDesign(event->position()));
    if (!hit) {
        // Not ours: the drawing beneath takes it (the bubble's buttons).
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    downHit_ = hit;
    // Global coordinates, because the view travels with the window while the panel is being moved.
    downMouse_ = event->globalPosition();
    downOrigin_ = windowOrigin();
    clickCount_ = clickCount;
    gesture_ = Gesture::pressing;
}

void InteractionView::mouseMoveEvent(QMouseEvent* event)
{
    if (!downHit_)
        return;
    const QPointF m = event->globalPosition();
    switch (gesture_) {
    case Gesture::pressing:
        // Exactly 3 points is still a press; an offset of (3, 1), about 3.16, starts a drag. This
        // move only picks the gesture: the panel first moves on the next one, which covers the
        // whole distance since the press.
        if (QLineF(downMouse_, m).length() <= dragThreshold)
            return;
        if (downHit_->kind == Hit::Kind::file) {
            gesture_ = Gesture::draggingFile;
            dragPaper(*downHit_);
        } else if (downHit_->kind != Hit::Kind::more) {
            // The tag stays a press, so that its release clicks it.
            gesture_ = Gesture::movingWindow;
        }
        return;
    case Gesture::movingWindow:
        // Measured from the press, so no rounding adds up: pressed at (500, 300) with the window
        // at (100, 50), a pointer at (520, 310) puts the window at (120, 60).
        moveWindow((m + QPointF(downOrigin_) - downMouse_).toPoint());
        return;
    case Gesture::draggingFile:
    case Gesture::none:
        return;
    }
}

void InteractionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    switch (gesture_) {
    case Gesture::pressing:
        // The hit is the one from the press, wherever the pointer is now. A double click comes
        // through here twice, with a count of 1 and then 2.
        if (downHit_)
            model_.click(*downHit_, clickCount_);
        break;
    case Gesture::movingWindow:
        if (onMoveEnded)
            onMoveEnded();
        break;
    case Gesture::draggingFile:
        // The drag's own end resets the press.
        return;
    case Gesture::none:
        event->ignore();
        return;
    }
    reset();
}

// The remembered points and click count may stay stale, since press() overwrites them before a
// gesture can read them.
void InteractionView::reset()
{
    gesture_ = Gesture::none;
    downHit_.reset();
    draggingFromLocker_ = false;
}

std::unique_ptr<QMimeData> InteractionView::dragData(const QString& path, bool inLocker)
{
    QString carried = path;
    if (inLocker) {
        // The locker path itself is never put in the drag: without a copy there is no data, and
        // dragPaper gives up the press.
        const std::optional<QString> copy = Handoff::copy(path, model_.clock());
        if (!copy) {
            model_.say(QStringLiteral("Couldn't take ") + quoted(QFileInfo(path).fileName()) +
                           QStringLiteral(" out of the locker."),
                       lockerCopyFailedSeconds);
            return nullptr;
        }
        carried = *copy;
    }
    return PaperDrag::data(carried);
}

// The paper refers to the value held in downHit_, so nothing here may read it after reset().
void InteractionView::dragPaper(const Hit& paper)
{
    std::unique_ptr<QMimeData> data = dragData(paper.path, paper.inLocker);
    if (!data) {
        reset();
        return;
    }
    draggingFromLocker_ = paper.inLocker;

    auto* drag = new QDrag(this);
    // Read before release() hands the data to the drag and leaves this pointer empty; for a locker
    // paper this is the copy's path.
    const QString carried = data->urls().constFirst().toLocalFile();
    drag->setMimeData(data.release());
    const QIcon icon = QFileIconProvider().icon(QFileInfo(carried));
    drag->setPixmap(icon.pixmap(dragIconSize, dragIconSize));
    drag->setHotSpot(QPoint(dragIconSize / 2, dragIconSize / 2));
    model_.pointer().setHovered(std::nullopt);

    // Runs until the drop lands or is refused, whatever the outcome. The drag is not deleted
    // here: the target may still be reading its data after the drop, and Qt's X11 drag deletes
    // it once the target says it has finished (other platforms once the loop ends).
    runDrag(*drag);
    reset();
    // The drop's result is not looked at, so the shelf is reread even after a refused drag.
    model_.shelf().reload(true);
}

QList<MenuEntry> InteractionView::contextRows(const std::optional<Hit>& hit) const
{
    QList<MenuEntry> rows;
    if (hit && hit->kind == Hit::Kind::binder) {
        const auto& binders = model_.shelf().binders();
        const auto binder = std::find_if(binders.begin(), binders.end(),
                                         [&](const Binder& b) { return b.path == hit->path; });
        if (binder != binders.end()) {
            MenuEntry open;
            open.title = QStringLiteral("Open ") + quoted(binder->name);
            open.handler = [model = &model_, folder = hit->path] {
                if (auto* actions = model->actions())
                    actions->showBrowser(folder);
            };
            rows.append(open);
            rows.append(MenuEntry::separator());
        }
    } else if (hit && hit->kind == Hit::Kind::file) {
        rows.append(MenuContent::fileItems(hit->path, hit->inLocker, model_));
        rows.append(MenuEntry::separator());
    }
    rows.append(MenuContent::general(model_));
    return rows;
}

void InteractionView::showContextMenu(QMouseEvent* event)
{
    const std::optional<Hit> hit = model_.hit(toDesign(event->position()));
    if (hit && hit->kind == Hit::Kind::file)
        model_.pointer().setSelected(hit->path);

    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuContent::fill(*menu, contextRows(hit));
    menu_ = menu;
    connect(menu, &QMenu::aboutToHide, this, [this] { Q_EMIT menuTracking(false); });
    // Sent before popup(), which returns at once; aboutToHide later sends the matching false,
    // keeping the listener's count of open menus balanced.
    Q_EMIT menuTracking(true);
    menu->popup(event->globalPosition().toPoint());
}

void InteractionView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<QString>& selected = model_.pointer().selected();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected)
            Opener::open(*selected, model_.workspace());
        return;
    case Qt::Key_Space:
        model_.toggleQuickLook();
        return;
    case Qt::Key_Escape:
        // The first Esc drops the selection and, with nothing selected, the next one closes the
        // doors.
        if (selected)
            model_.pointer().setSelected(std::nullopt);
        else
            model_.closeDoors();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
