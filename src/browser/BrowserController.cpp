#include "browser/BrowserController.h"

#include "browser/BrowserModel.h"
#include "browser/BrowserPanel.h"
#include "browser/BrowserPlacement.h"

#include <QGuiApplication>
#include <QScreen>

BrowserController::BrowserController(CabinetModel& cabinet, Anchor anchor)
    : browser_(std::make_unique<BrowserModel>(cabinet))
    , panel_(std::make_unique<BrowserPanel>(*browser_))
    , anchor_(std::move(anchor))
{
    // The window manager's decoration is known only once the window is on screen.
    connect(panel_.get(), &BrowserPanel::decorationChanged, this, &BrowserController::keepInside);
    // A closed browser keeps no pictures; the tiles in view ask again when it shows.
    connect(panel_.get(), &BrowserPanel::hidden, this, [this] { browser_->thumbnails().keepOnly({}); });
}

BrowserController::~BrowserController() = default;

void BrowserController::show(const std::optional<QString>& binderFolder)
{
    browser_->open(binderFolder);
    // A window on screen stays where the user left it.
    if (!panel_->isVisible())
        place();
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

namespace {

// The window manager's decoration around the window, none while it is not known.
QMargins decorationOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(), frame.bottom() - inner.bottom()};
}

} // namespace

void BrowserController::fit(const QRectF& available)
{
    const QSizeF size = BrowserPlacement::fitted(panel_->size(), decorationOf(*panel_), available, BrowserPanel::smallestSize);
    panel_->resize(size.toSize());
}

void BrowserController::keepInside()
{
    const QScreen* screen = panel_->screen();
    if (!panel_->isVisible() || !screen)
        return;
    const QRectF available = screen->availableGeometry();
    fit(available);
    const QRect frame(panel_->frameGeometry().topLeft(), panel_->size().grownBy(decorationOf(*panel_)));
    const QPoint origin = BrowserPlacement::inside(frame, available);
    if (origin != frame.topLeft())
        panel_->move(origin);
}

void BrowserController::place()
{
    const std::optional<QRectF> anchor = anchor_ ? anchor_() : std::nullopt;
    QList<BrowserPlacement::Screen> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append({screen->geometry(), screen->availableGeometry()});
    }
    const std::optional<BrowserPlacement::Screen> screen = anchor ? BrowserPlacement::screenFor(*anchor, screens) : std::nullopt;
    if (!screen) {
        // No cabinet or no screen: centred instead.
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            QRect frame = panel_->frameGeometry();
            frame.moveCenter(primary->availableGeometry().center());
            panel_->move(frame.topLeft());
        }
        return;
    }
    fit(screen->available);
    const QSize frame = panel_->size().grownBy(decorationOf(*panel_));
    panel_->move(BrowserPlacement::origin(*anchor, screen->available, frame));
}
