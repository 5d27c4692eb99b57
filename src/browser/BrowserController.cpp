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
    panel_->move(BrowserPlacement::origin(*anchor, screen->available, panel_->frameGeometry().size()));
}
