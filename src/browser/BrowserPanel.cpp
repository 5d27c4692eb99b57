/*
 * Turns key presses into browser actions and reports how the window manager frames the window. A
 * key arrives either through the event filter on the grid, before the grid sees it, or through
 * keyPressEvent; both routes lead to handleKey and from there to perform, which works on the
 * model. Moves and resizes both end in followDecoration, which compares the frame with what was
 * last seen.
 */
#include "browser/BrowserPanel.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserView.h"
#include "browser/FocusedField.h"
#include "cabinet/model/CabinetModel.h"
#include "files/QuickLookController.h"
#include "platform/model/AssignChanged.h"

#include <QKeyEvent>
#include <QVBoxLayout>

BrowserPanel::BrowserPanel(BrowserModel& browser, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , browser_(browser)
    , view_(new BrowserView(browser, this))
{
    setWindowTitle(tr("Tavelin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setMinimumSize(smallestSize);
    resize(defaultSize);
    // The grid is where the keyboard rests; its own handling of Return or Space comes second.
    view_->grid().installEventFilter(this);
    view_->grid().setFocus();
}

void BrowserPanel::perform(BrowserKeys::Action action)
{
    // A copy, because the model hands out a reference to its own selection and an action may
    // change that.
    const std::optional<QString> selection = browser_.selection();
    switch (action) {
    case BrowserKeys::Action::rename:
        // No selection check is needed here: beginRename without a path turns to the selection
        // itself.
        browser_.beginRename();
        break;
    case BrowserKeys::Action::preview:
        if (selection)
            browser_.cabinet().quickLook().toggle(*selection);
        break;
    case BrowserKeys::Action::trash:
        if (selection)
            browser_.trash(*selection);
        break;
    case BrowserKeys::Action::close:
        close();
        break;
    }
}

// True means the key is used up, so the caller must not pass it on; false leaves it to the usual
// handling.
bool BrowserPanel::handleKey(const QKeyEvent& event)
{
    const std::optional<BrowserKeys::Action> action = BrowserKeys::actionFor(event.key(), event.modifiers());
    if (!action)
        return false;
    perform(*action);
    return true;
}

void BrowserPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    followDecoration();
}

void BrowserPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followDecoration();
}

void BrowserPanel::followDecoration()
{
    // A 520 x 490 frame around a 520 x 460 window gives 0 x 30; without a frame the difference is
    // zero.
    const QSize decoration = frameGeometry().size() - size();
    assignChanged(this, decoration_, decoration, &BrowserPanel::decorationChanged);
}

void BrowserPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT hidden();
}

bool BrowserPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast holds only for key presses.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void BrowserPanel::keyPressEvent(QKeyEvent* event)
{
    // Keys that a name field passed on (it handles its own Return and Escape) never get here.
    if (!handleKey(*event))
        QWidget::keyPressEvent(event);
}
