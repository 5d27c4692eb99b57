/*
 * Draws the tour's demo and turns the mouse into a drag of the sample paper. Signals from the
 * flow, the demo settings and the parts of both demo cabinets ask for a repaint, as do the
 * animator's frames, and each paint builds a new StageView from the current state. Mouse events
 * become dragChanged() and dragEnded(), which pass offset and drop to the flow; the flow decides
 * whether the paper goes in. Normal drawing uses the animated motion stores, still frames a second
 * pair without an animator.
 */
#include "onboarding/WelcomeStage.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/LockerCompartment.h"
#include "cabinet/model/PlantMotion.h"
#include "draw/Animator.h"
#include "draw/MotionStore.h"
#include "draw/PaintedImage.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "onboarding/StageView.h"
#include "onboarding/WelcomeFlow.h"
#include "settings/Prefs.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// The clock is wrapped in a shared pointer that owns nothing, so dropping the animator never frees
// it; the flow must therefore live longer than the stage. The animator is made before the two
// motion stores that keep a pointer to it.
WelcomeStage::WelcomeStage(WelcomeFlow& flow, QWidget* parent)
    : QWidget(parent)
    , flow_(flow)
    // The demo's clock outlives the stage; frames, the flow's timers and the cabinet share its time.
    , animator_(std::make_unique<Animator>(std::shared_ptr<const Clock>(std::shared_ptr<void>{}, &flow.demo().clock())))
    , motion_(std::make_unique<MotionStore>(animator_.get()))
    , lockerMotion_(std::make_unique<MotionStore>(animator_.get()))
    , still_(std::make_unique<MotionStore>())
    , stillLocker_(std::make_unique<MotionStore>())
{
    setFixedSize(StageView::size.toSize());
    connect(&flow, &WelcomeFlow::stepChanged, this, &WelcomeStage::describe);
    connect(&flow, &WelcomeFlow::swallowedChanged, this, &WelcomeStage::describe);
    // No signal announces the state the flow already has, so the first description is set by hand.
    describe();
    connect(animator_.get(), &Animator::frame, this, qOverload<>(&QWidget::update));
    repaintOnChanges(&flow);
    for (const CabinetModel* model : {&flow.demo(), &flow.lockerDemo()}) {
        for (QObject* part : std::initializer_list<QObject*>{&model->doors(), &model->pointer(), &model->bubbles(),
                                                             &model->plant(), &model->drops(), &model->compartment(),
                                                             &model->shelf(), &model->locker()})
            repaintOnChanges(part);
    }
    repaintOnChanges(&flow.demoPrefs());
}

WelcomeStage::~WelcomeStage() = default;

QString WelcomeStage::paperLabel()
{
    return QStringLiteral("A sample paper, ") + WelcomeFlow::sampleName + QStringLiteral(". Drag it onto the tavelin.");
}

// The name is emptied on other pages and once the paper is swallowed, so assistive tools are not
// told of a paper that cannot be dragged.
void WelcomeStage::describe()
{
    const bool paperShown = flow_.step() == WelcomeFlow::Step::putAway && !flow_.swallowed();
    setAccessibleName(paperShown ? paperLabel() : QString());
}

// Every change of what the stage reads asks for one frame; moving parts then keep the animator
// going for as long as they move.
void WelcomeStage::repaintOnChanges(QObject* part)
{
    // The slot is looked up by name because the signals are connected through the meta-object,
    // without knowing the type of the part.
    const QMetaMethod repaint = metaObject()->method(metaObject()->indexOfSlot("update()"));
    const QMetaObject* meta = part->metaObject();
    // Counting starts behind QObject's own methods, which leaves out destroyed and
    // objectNameChanged. A signal added to a part later is picked up without a change here.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            connect(part, meta->method(i), this, repaint);
    }
}

void WelcomeStage::setScheme(WelcomeColors::Scheme scheme)
{
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    update();
}

// Made anew for each use, as it carries the time of the call; a view kept for later would draw an
// old moment.
StageView WelcomeStage::view() const
{
    const bool still = flow_.stillFrames();
    return StageView{flow_,
                     still ? *still_ : *motion_,
                     still ? *stillLocker_ : *lockerMotion_,
                     scheme(),
                     flow_.demo().reducesMotion(),
                     flow_.demo().clock().now()};
}

QImage WelcomeStage::frame(double scale) const
{
    return paintedImage(StageView::size, scale, [this](Canvas& canvas) { view().paint(canvas); }, &cache_);
}

// Needs no widget: the two empty stores live for this one drawing, and no image cache is involved.
QImage WelcomeStage::render(const WelcomeFlow& flow, WelcomeColors::Scheme scheme, double scale)
{
    MotionStore still;
    MotionStore stillLocker;
    return paintedImage(StageView::size, scale, [&](Canvas& canvas) {
        StageView{flow, still, stillLocker, scheme, flow.demo().reducesMotion(), flow.demo().clock().now()}.paint(canvas);
    });
}

bool WelcomeStage::isAnimating() const
{
    return animator_->isRunning() || animator_->hasFrameDue();
}

std::optional<QRectF> WelcomeStage::paperFrame() const
{
    return view().paperFrame();
}

void WelcomeStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Canvas canvas(painter, Qt::white, &cache_);
    view().paint(canvas);
}

void WelcomeStage::dragChanged(QPointF location, QSizeF translation)
{
    if (flow_.step() != WelcomeFlow::Step::putAway)
        return;
    flow_.setDragOffset(translation);
    // The pointer decides, not the outline of the paper: a paper overlapping the doors does not
    // count until the pointer itself is inside. dragEnded() tests the same rectangle, so a drop is
    // taken exactly where the cabinet lights up.
    const bool over = StageView::dropRect(StageLayout::putAway()).contains(location);
    flow_.demo().drops().setTarget(over ? std::optional(DropTarget::cabinet()) : std::nullopt);
}

void WelcomeStage::dragEnded(QPointF location)
{
    // If the step changed during the drag, the release is ignored and the flow keeps its state.
    if (flow_.step() != WelcomeFlow::Step::putAway)
        return;
    flow_.dropped(StageView::dropRect(StageLayout::putAway()).contains(location));
}

QSizeF WelcomeStage::translation(QPointF location) const
{
    // Measured from the press: pressed at (100, 400) and now at (130, 360), the paper is moved by
    // (30, -40). Without a press the paper's home position stands in.
    const QPointF from = pressedAt_.value_or(StageView::paperHome);
    return {location.x() - from.x(), location.y() - from.y()};
}

void WelcomeStage::mousePressEvent(QMouseEvent* event)
{
    const std::optional<QRectF> paper = paperFrame();
    // Other presses are handed on, so the parent widget can still have them.
    if (event->button() != Qt::LeftButton || !paper || !paper->contains(event->position())) {
        event->ignore();
        return;
    }
    pressedAt_ = event->position();
}

// The paper is carried inside the stage only: the press holds the pointer, so every move and the
// release come here, wherever the pointer goes. No system drag is started, so no other
// application (nor the real cabinet) is offered the sample.
void WelcomeStage::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_)
        return;
    // A move of (6, 7) is about 9.2 long and still a press; (6, 8) is 10 and starts the drag. Once
    // started, the test no longer applies, so the paper can be carried back to where it began.
    const QPointF moved = event->position() - *pressedAt_;
    if (!dragging_ && std::hypot(moved.x(), moved.y()) < minimumDistance)
        return;
    if (!dragging_) {
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    dragChanged(event->position(), translation(event->position()));
}

void WelcomeStage::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that never moved far enough is no drag: nothing changes.
    if (std::exchange(dragging_, false)) {
        unsetCursor();
        dragEnded(event->position());
    }
    pressedAt_.reset();
}
