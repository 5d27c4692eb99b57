#include "desktop/DesktopContentView.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "desktop/InteractionView.h"
#include "files/FileDrop.h"
#include "files/Incoming.h"
#include "platform/ColorScheme.h"
#include "platform/Pasteboard.h"
#include "settings/Prefs.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace {

// The band of a bubble with buttons reaches 12 design points into the cabinet.
constexpr double bubbleButtonsReach = 12;

// The desktop's style is dark when its windows are.
bool isDark(const QPalette& palette)
{
    constexpr int middle = 128;
    return palette.color(QPalette::Window).lightness() < middle;
}

} // namespace

DesktopContentView::DesktopContentView(CabinetModel& model, MotionStore& motion, bool opaque, QWidget* parent)
    : QWidget(parent), model_(model), motion_(motion), opaque_(opaque), interaction_(new InteractionView(model, this))
{
    if (!opaque_) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setAcceptDrops(true);
    systemDark_ = isDark(palette());
    interaction_->toDesign = [this](QPointF point) { return toDesign(point); };
}

DesktopContentView::~DesktopContentView() = default;

double DesktopContentView::scale() const
{
    return ::scale(model_.prefs().size());
}

QPointF DesktopContentView::toDesign(QPointF panelPoint) const
{
    const double s = scale();
    return {panelPoint.x() / s, (panelPoint.y() - bubbleBand) / s};
}

bool DesktopContentView::isInBubble(QPointF panelPoint) const
{
    const std::optional<Bubble> bubble = model_.bubbles().bubble();
    return bubble && !bubble->actions.isEmpty() && panelPoint.y() < bubbleBand + bubbleButtonsReach * scale();
}

void DesktopContentView::setSystemDark(bool dark)
{
    if (dark == systemDark_)
        return;
    systemDark_ = dark;
    update();
}

void DesktopContentView::followColorScheme(ColorScheme& scheme)
{
    followsPalette_ = false;
    setSystemDark(scheme.isDark());
    connect(&scheme, &ColorScheme::changed, this, &DesktopContentView::setSystemDark);
}

std::optional<QString> DesktopContentView::buttonAt(QPointF panelPoint) const
{
    return DesktopRootView{model_, motion_, systemDark_}.buttonAt(panelPoint);
}

void DesktopContentView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && followsPalette_)
        setSystemDark(isDark(palette()));
    QWidget::changeEvent(event);
}

void DesktopContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (opaque_)
        painter.fillRect(rect(), palette().window());
    Canvas canvas(painter);
    DesktopRootView{model_, motion_, systemDark_}.paint(canvas);
}

void DesktopContentView::resizeEvent(QResizeEvent*)
{
    interaction_->setGeometry(rect());
}

// Presses the cabinet did not take: a bubble's button acts when released over the same button.
void DesktopContentView::mousePressEvent(QMouseEvent* event)
{
    pressedButton_ = event->button() == Qt::LeftButton ? buttonAt(event->position()) : std::nullopt;
    if (!pressedButton_)
        event->ignore();
}

void DesktopContentView::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<QString> pressed = std::exchange(pressedButton_, std::nullopt);
    if (pressed && buttonAt(event->position()) == pressed)
        model_.bubbleAction(*pressed);
}

Qt::DropAction DesktopContentView::dragOperation(const QMimeData& data, QPointF panelPoint, Qt::DropActions offered,
                                                 Qt::KeyboardModifiers modifiers)
{
    const Pasteboard pasteboard(data);
    const std::optional<Incoming::Item> item = Incoming::read(pasteboard);
    const std::optional<DropTarget> target = item ? model_.dropTargetAt(toDesign(panelPoint)) : std::nullopt;
    model_.setDropHover(target);
    if (!target)
        return Qt::IgnoreAction;
    if (!std::holds_alternative<Incoming::Files>(*item))
        return Qt::CopyAction;
    if (!FileDrop::hasFiles(pasteboard))
        return Qt::IgnoreAction;
    if (modifiers & Qt::ControlModifier)
        return Qt::CopyAction;
    return offered & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
}

Qt::DropAction DesktopContentView::drop(const QMimeData& data, QPointF panelPoint, Qt::DropActions offered,
                                        Qt::KeyboardModifiers modifiers)
{
    const std::optional<DropTarget> target = model_.dropTargetAt(toDesign(panelPoint));
    // A paper taken out of the locker does not go back in as a second copy.
    const bool backIntoLocker = target && target->kind == DropTarget::Kind::locker && interaction_->draggingFromLocker();
    const Pasteboard pasteboard(data);
    const std::optional<Incoming::Item> item = target && !backIntoLocker ? Incoming::read(pasteboard) : std::nullopt;
    if (!item) {
        model_.setDropHover(std::nullopt);
        return Qt::IgnoreAction;
    }
    const bool isFiles = std::holds_alternative<Incoming::Files>(*item);
    const bool copy = isFiles && ((modifiers & Qt::ControlModifier) || !(offered & Qt::MoveAction));
    // The filing goes on in the model's own task.
    model_.receive(*item, copy, *target);
    return isFiles && !copy ? Qt::MoveAction : Qt::CopyAction;
}

void DesktopContentView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
    // Entered even with no target yet: moves over the panel keep coming.
    event->accept();
}

void DesktopContentView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action =
        dragOperation(*event->mimeData(), event->position(), event->possibleActions(), event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void DesktopContentView::dragLeaveEvent(QDragLeaveEvent*)
{
    model_.setDropHover(std::nullopt);
}

void DesktopContentView::dropEvent(QDropEvent* event)
{
    const Qt::DropAction action =
        drop(*event->mimeData(), event->position(), event->possibleActions(), event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

