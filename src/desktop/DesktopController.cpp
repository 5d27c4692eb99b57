#include "desktop/DesktopController.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/FrameWatch.h"
#include "cabinet/model/PlantMotion.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "desktop/DesktopContentView.h"
#include "desktop/DesktopPanel.h"
#include "desktop/InteractionView.h"
#include "desktop/Placement.h"
#include "draw/Animator.h"
#include "draw/MotionStore.h"
#include "files/ShelfStore.h"
#include "platform/x11/DesktopWindowing.h"
#include "settings/Prefs.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <utility>

namespace {

constexpr double designWidth = 560;

// Whole pixels: the width is whole at every size; a half pixel of height goes to the empty band.
QSize wholeSize(QSizeF size)
{
    return {int(std::lround(size.width())), int(std::ceil(size.height()))};
}

} // namespace

DesktopController::DesktopController(CabinetModel& model, QObject* parent)
    : DesktopController(model, DesktopWindowing::forPlatform(), parent)
{
}

DesktopController::DesktopController(CabinetModel& model, std::unique_ptr<DesktopWindowing> windowing,
                                     QObject* parent)
    : QObject(parent),
      model_(model),
      windowing_(std::move(windowing)),
      // The model's clock outlives the controller; frames and the model share its time.
      animator_(std::make_unique<Animator>(std::shared_ptr<const Clock>(std::shared_ptr<void>{}, &model.clock()))),
      motion_(std::make_unique<MotionStore>(animator_.get())),
      watch_(std::make_unique<FrameWatch>(model))
{
    geometryCheck_.setSingleShot(true);
    geometryCheck_.setInterval(100);
    connect(&geometryCheck_, &QTimer::timeout, this, &DesktopController::keepWindowGeometry);
    panel_ = std::make_unique<DesktopPanel>();
    content_ = new DesktopContentView(model, *motion_);
    content_->drawFrom(*watch_);
    panel_->setContent(content_);
    frame_ = QRect(QPoint(), wholeSize(exactSize()));
    panel_->resize(frame_.size());
    followCompositor();

    InteractionView& interaction = content_->interaction();
    interaction.windowOrigin = [this] { return frame_.topLeft(); };
    interaction.moveWindow = [this](QPoint topLeft) {
        frame_.moveTopLeft(topLeft);
        panel_->move(topLeft);
    };
    interaction.onMoveEnded = [this] { Placement::save(QRectF(frame_), ScreenInfo::all(), model_.prefs()); };
    interaction.installEventFilter(this);
    connect(&interaction, &InteractionView::menuTracking, this, &DesktopController::menuTracking);

    connect(&model.prefs(), &Prefs::sizeChanged, this, &DesktopController::applySize, Qt::QueuedConnection);
    connect(&model.doors(), &CabinetDoors::stateChanged, this, &DesktopController::applyPointerRegion);
    connect(&model.bubbles(), &CabinetBubbles::bubbleChanged, this, &DesktopController::applyPointerRegion);
    const auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &DesktopController::place, Qt::QueuedConnection);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        place();
    });
    // Queued: the screen is still listed while it is being removed.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DesktopController::place, Qt::QueuedConnection);

    // A picture is drawn when the frame differs from the last one; moving parts keep the
    // animator going, and so the frames coming, for as long as they move.
    connect(watch_.get(), &FrameWatch::changed, content_, qOverload<>(&QWidget::update));
    connect(animator_.get(), &Animator::frame, watch_.get(), &FrameWatch::tick);
}

// The window goes after the content it holds: its last events are not for this controller.
DesktopController::~DesktopController()
{
    if (panel_->windowHandle())
        panel_->windowHandle()->removeEventFilter(this);
}

QWidget* DesktopController::panel() const
{
    return panel_.get();
}

// Without a compositor a translucent window shows its empty parts opaque: the panel is cut to
// what it draws instead, and blended again once a compositor runs.
void DesktopController::followCompositor()
{
    content_->setCutsToDrawing(!windowing_->hasCompositor());
    connect(content_, &DesktopContentView::drawnRegionChanged, this, [this](const QList<QRect>& region) {
        if (panel_->windowHandle())
            windowing_->setShownRegion(panel_->winId(), region);
    });
    windowing_->watchCompositor([this](bool running) {
        content_->setCutsToDrawing(!running);
        if (running && panel_->windowHandle())
            windowing_->setShownRegion(panel_->winId(), std::nullopt);
    });
}

QSizeF DesktopController::exactSize() const
{
    return DesktopRootView{CabinetFrame::of(model_), *motion_, content_->systemDark()}.size();
}

void DesktopController::setFrame(const QRectF& frame)
{
    const QSize size = wholeSize(frame.size());
    const int bottom = int(std::lround(frame.bottom()));
    frame_ = QRect(int(std::lround(frame.left())), bottom - size.height(), size.width(), size.height());
    panel_->setGeometry(frame_);
}

std::optional<QRect> DesktopController::shownFrame() const
{
    if (!panel_->windowHandle())
        return std::nullopt;
    const std::optional<QRect> pixels = windowing_->frame(panel_->winId());
    if (!pixels)
        return std::nullopt;
    // Qt scales logical points about each screen's own origin.
    const QPointF origin = panel_->screen()->geometry().topLeft();
    const double ratio = panel_->devicePixelRatioF();
    return QRectF(origin + (QPointF(pixels->topLeft()) - origin) / ratio, QSizeF(pixels->size()) / ratio).toRect();
}

void DesktopController::place()
{
    const QList<ScreenInfo> screens = ScreenInfo::all();
    const std::optional<ScreenInfo> screen = Placement::preferredScreen(screens, model_.prefs());
    if (!screen)
        return;
    setFrame(Placement::frame(exactSize(), scale(model_.prefs().size()), *screen, model_.prefs()));
}

void DesktopController::show()
{
    if (!panel_->windowHandle()) {
        // The window exists, unmapped, so that the window manager reads its state when it maps it.
        windowing_->prepare(panel_->winId());
        panel_->windowHandle()->installEventFilter(this);
    }
    place();
    applyPointerRegion();
    panel_->show();
}

// A window manager that frames the panel can leave Qt's record of the window at the frame's
// corner: Qt reads the window's place while the frame is still being put where the panel was, and
// no notice follows when it gets there. Drops would then be placed off by the panel's position.
// The record is handed the X server's place once the window stands where it was put, or after a
// few looks when the window manager put it elsewhere; asked for while the frame is still on its
// way, that place would move the panel.
void DesktopController::keepWindowGeometry()
{
    QWindow* window = panel_->windowHandle();
    // A record at the place the panel was put, and every move of the user's, ask the X server nothing.
    if (!window || window->position() == frame_.topLeft() || content_->interaction().isTracking()) {
        geometryLooks_ = 0;
        return;
    }
    const std::optional<QRect> shown = shownFrame();
    if (!shown || (window->position() - shown->topLeft()).manhattanLength() <= 1) {
        geometryLooks_ = 0;
        return;
    }
    if (shown->topLeft() == frame_.topLeft() || ++geometryLooks_ > maxGeometryLooks) {
        geometryLooks_ = 0;
        window->setGeometry(QRect(shown->topLeft(), window->size()));
        return;
    }
    geometryCheck_.start();
}

void DesktopController::raise()
{
    raised_ = true;
    pointerVisitedWhileRaised_ = false;
    if (panel_->windowHandle())
        windowing_->setRaised(panel_->winId(), true);
    panel_->raise();
    scheduleLowering(raiseSeconds);
}

std::optional<bool> DesktopController::atDesktopLevel() const
{
    if (!panel_->windowHandle())
        return false;
    return windowing_->staysBelow(panel_->winId());
}

void DesktopController::scheduleLowering(double seconds)
{
    lowering_ = model_.clock().start(seconds, [this] { lower(); });
}

void DesktopController::lower()
{
    // The timer firing now goes once its call is over.
    QMetaObject::invokeMethod(this, [fired = std::shared_ptr<ModelClock::Timer>(std::move(lowering_))] {},
                              Qt::QueuedConnection);
    raised_ = false;
    if (panel_->windowHandle())
        windowing_->setRaised(panel_->winId(), false);
}

void DesktopController::applySize()
{
    const QSizeF size = exactSize();
    if (frame_.size() == wholeSize(size))
        return;
    // From the frame asked for, not Qt's record, which lags while the window manager catches up
    // with a move. The bottom edge and the horizontal centre stay, as far as the screen allows.
    const QRectF old(frame_);
    const QRectF grown(old.center().x() - size.width() / 2, old.bottom() - size.height(), size.width(), size.height());
    const QList<ScreenInfo> screens = ScreenInfo::all();
    const std::optional<ScreenInfo> screen = Placement::screenUnder(grown, screens);
    setFrame(screen ? Placement::keptOnScreen(grown, scale(model_.prefs().size()), *screen) : grown);
    Placement::save(QRectF(frame_), screens, model_.prefs());
    applyPointerRegion();
}

QList<QRectF> DesktopController::pointerRegion() const
{
    const double s = scale(model_.prefs().size());
    const QRectF cabinet = model_.cabinetRect();
    QList<QRectF> region{{cabinet.x() * s, DesktopContentView::bubbleBand + cabinet.y() * s, cabinet.width() * s,
                          cabinet.height() * s}};
    const std::optional<Bubble> bubble = model_.bubbles().bubble();
    if (bubble && !bubble->actions.isEmpty())
        region.append({0, 0, designWidth * s, DesktopContentView::bubbleBand + DesktopContentView::bubbleButtonsReach * s});
    return region;
}

void DesktopController::applyPointerRegion()
{
    if (!panel_->windowHandle())
        return;
    const double ratio = panel_->devicePixelRatioF();
    QList<QRect> pixels;
    for (const QRectF& rect : pointerRegion())
        pixels.append(QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect());
    windowing_->setInputRegion(panel_->winId(), pixels);
}

void DesktopController::menuTracking(bool began)
{
    const int before = openMenus_;
    openMenus_ = std::max(0, openMenus_ + (began ? 1 : -1));
    if (before == 1 && openMenus_ == 0)
        pointerChanged();
}

void DesktopController::pointerChanged()
{
    const QPoint at = content_->mapFromGlobal(QCursor::pos());
    pointerChanged(content_->rect().contains(at) ? std::optional<QPointF>(at) : std::nullopt);
}

bool DesktopController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_->windowHandle() && event->type() == QEvent::Move) {
        keepWindowGeometry();
        return false;
    }
    if (watched == panel_->windowHandle() && event->type() == QEvent::Expose) {
        model_.plant().setVisible(panel_->windowHandle()->isExposed());
        keepWindowGeometry();
        if (panel_->windowHandle()->isExposed() && !std::exchange(wasShown_, true))
            Q_EMIT shown();
        return false;
    }
    if (openMenus_ > 0)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        pointerChanged(static_cast<QEnterEvent*>(event)->position());
        break;
    case QEvent::MouseMove: {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        pointerChanged(content_->rect().contains(at.toPoint()) ? std::optional(at) : std::nullopt);
        break;
    }
    case QEvent::Leave:
        pointerChanged(std::nullopt);
        break;
    default:
        break;
    }
    return false;
}

// The window system sends moves only where the panel takes the pointer and no other window
// covers it; a leave means the pointer is on something else.
void DesktopController::pointerChanged(std::optional<QPointF> panelPoint)
{
    const bool tracking = content_->interaction().isTracking();
    if (!panelPoint) {
        model_.pointerMoved(std::nullopt);
        if (raised_ && pointerVisitedWhileRaised_ && !lowering_ && !tracking)
            scheduleLowering(afterVisitSeconds);
        return;
    }
    model_.pointerMoved(content_->toDesign(*panelPoint));
    if (raised_) {
        pointerVisitedWhileRaised_ = true;
        lowering_.reset();
    }
}
