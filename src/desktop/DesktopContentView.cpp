/*
 * Draws the cabinet panel and turns bubble presses, drags and drops into calls on the model.
 * Painting and button lookup each build a DesktopRootView from frame(), the motion store and the
 * dark setting, so buttons are sought in the state that gets drawn. With cutting on, a frame goes
 * through a picture first and its region is signalled when it differs from the last one told.
 * Hovering and dropping share judge(), whose result DropRule turns into an action.
 */
#include "desktop/DesktopContentView.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/FrameWatch.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "desktop/InteractionView.h"
#include "draw/CutPicture.h"
#include "files/Incoming.h"
#include "files/IncomingOffer.h"
#include "platform/desktop/ColorScheme.h"
#include "platform/drops/Pasteboard.h"
#include "settings/Prefs.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

DesktopContentView::DesktopContentView(CabinetModel& model, MotionStore& motion, QWidget* parent)
    : QWidget(parent), model_(model), motion_(motion), interaction_(new InteractionView(model, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);
    systemDark_ = ColorScheme::paletteIsDark(palette());
    // Converts through this view at each call, so the interaction layer follows later changes of
    // the size scale.
    interaction_->toDesign = [this](QPointF point) { return toDesign(point); };
}

DesktopContentView::~DesktopContentView() = default;

double DesktopContentView::scale() const
{
    return ::scale(model_.prefs().size());
}

QPointF DesktopContentView::toDesign(QPointF panelPoint) const
{
    // At scale 1.5 the panel point (300, 234) becomes (200, 100): the band of 84 is taken off
    // before dividing, as it does not grow with the scale.
    const double s = scale();
    return {panelPoint.x() / s, (panelPoint.y() - bubbleBand) / s};
}

bool DesktopContentView::isInBubble(QPointF panelPoint) const
{
    const std::optional<Bubble> bubble = model_.bubbles().bubble();
    // Only the height counts, across the whole width: at scale 1.5 the limit is 84 + 18 = 102.
    return bubble && !bubble->actions.isEmpty() && panelPoint.y() < bubbleBand + bubbleButtonsReach * scale();
}

void DesktopContentView::setCutsToDrawing(bool cuts)
{
    cuts_ = cuts;
    // The next frame tells its region, also when it is the one told before the last switch.
    drawnRegion_.reset();
    update();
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
    // Cleared first, so that later palette changes cannot override what the scheme reports.
    followsPalette_ = false;
    setSystemDark(scheme.isDark());
    connect(&scheme, &ColorScheme::changed, this, &DesktopContentView::setSystemDark);
}

CabinetFrame DesktopContentView::frame() const
{
    // A watch that is missing or no longer current falls through to a fresh frame, so an outdated
    // one is not drawn.
    if (watch_ && watch_->isCurrent())
        return watch_->frame();
    return CabinetFrame::of(model_);
}

std::optional<QString> DesktopContentView::buttonAt(QPointF panelPoint) const
{
    return DesktopRootView{frame(), motion_, systemDark_}.buttonAt(panelPoint);
}

void DesktopContentView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && followsPalette_)
        setSystemDark(ColorScheme::paletteIsDark(palette()));
    QWidget::changeEvent(event);
}

void DesktopContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (cuts_) {
        paintCut(painter);
        return;
    }
    Canvas canvas(painter, Qt::white, cache_);
    DesktopRootView{frame(), motion_, systemDark_}.paint(canvas);
}

// The whole drawing in a picture first: the region comes from what was drawn, whatever it was.
void DesktopContentView::paintCut(QPainter& painter)
{
    // The picture is made in device pixels: a view of 560 x 734 at ratio 1.5 needs 840 x 1101.
    const double ratio = devicePixelRatioF();
    const QList<QRect> region = cut_.paint((QSizeF(size()) * ratio).toSize(), ratio, [&](Canvas& canvas) {
        DesktopRootView{frame(), motion_, systemDark_}.paint(canvas);
    }, cache_);
    // Source mode replaces the window's pixels, alpha included, where the default mode would blend
    // the picture over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), cut_.picture());
    // An empty optional differs from every list, even an empty one, so the first frame after a
    // reset is always told.
    if (region == drawnRegion_)
        return;
    drawnRegion_ = region;
    Q_EMIT drawnRegionChanged(region);
}

void DesktopContentView::resizeEvent(QResizeEvent*)
{
    interaction_->setGeometry(rect());
}

// Presses the cabinet did not take: a bubble's button acts when released over the same button.
void DesktopContentView::mousePressEvent(QMouseEvent* event)
{
    // A press with another button clears the remembered one, which cancels a bubble press still
    // being held. Ignored presses go on to the parent widget.
    pressedButton_ = event->button() == Qt::LeftButton ? buttonAt(event->position()) : std::nullopt;
    if (!pressedButton_)
        event->ignore();
}

void DesktopContentView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken out and cleared before the model is called, so one press acts at most once. The button
    // is looked up again at the release point, in the frame current by then.
    const std::optional<QString> pressed = std::exchange(pressedButton_, std::nullopt);
    if (pressed && buttonAt(event->position()) == pressed)
        model_.bubbleAction(*pressed);
}

DropRule::Drag DesktopContentView::judge(const Pasteboard& pasteboard, QPointF panelPoint, Qt::DropActions offered,
                                         Qt::KeyboardModifiers modifiers) const
{
    const std::optional<Incoming::Kind> offer = Incoming::offered(pasteboard);
    // The model is asked for a target only when the formats offer something that can be taken in.
    const std::optional<DropTarget> target = offer ? model_.dropTargetAt(toDesign(panelPoint)) : std::nullopt;
    return {offer, target, interaction_->draggingFromLocker(), offered, modifiers};
}

Qt::DropAction DesktopContentView::dragOperation(const QMimeData& data, QPointF panelPoint, Qt::DropActions offered,
                                                 Qt::KeyboardModifiers modifiers)
{
    // Runs on every move of the pointer: only the formats are looked at, the data is read at the drop.
    const DropRule::Drag drag = judge(Pasteboard(data), panelPoint, offered, modifiers);
    model_.setDropHover(drag.target);
    return DropRule::action(drag);
}

Qt::DropAction DesktopContentView::drop(const QMimeData& data, QPointF panelPoint, Qt::DropActions offered,
                                        Qt::KeyboardModifiers modifiers)
{
    const Pasteboard pasteboard(data);
    // Judged afresh at the drop point rather than from the last hover, since the target or the
    // modifiers may have changed since then.
    const DropRule::Drag drag = judge(pasteboard, panelPoint, offered, modifiers);
    const Qt::DropAction action = DropRule::action(drag);
    // A refused drop never has its data read. An accepted one can still yield no item, and both
    // cases end in the branch below, which clears the hover.
    const std::optional<Incoming::Item> item = action == Qt::IgnoreAction ? std::nullopt : Incoming::read(pasteboard);
    if (!item) {
        model_.setDropHover(std::nullopt);
        return Qt::IgnoreAction;
    }
    // Only files can be copied; other kinds pass false whatever the action. The target is
    // dereferenced below without a check, which relies on DropRule::action giving IgnoreAction
    // when there is none.
    const bool copy = std::holds_alternative<Incoming::Files>(*item) && action == Qt::CopyAction;
    // The filing goes on in the model's own task.
    model_.receive(*item, copy, *drag.target);
    return action;
}

void DesktopContentView::dragEnterEvent(QDragEnterEvent* event)
{
    // Shows the hover and sets the drop action at once, without waiting for the first move.
    dragMoveEvent(event);
    // Entered even with no target yet: moves over the panel keep coming.
    event->accept();
}

void DesktopContentView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action =
        dragOperation(*event->mimeData(), event->position(), event->possibleActions(), event->modifiers());
    // Refuses this position only; the next move is judged anew.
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
    // Set before accepting because the action chosen here can differ from the proposed one, and
    // the drag's source is told which was carried out.
    event->setDropAction(action);
    event->accept();
}

