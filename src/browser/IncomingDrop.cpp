/*
 * Filters the widget's drag events, keeps its highlight in the model and turns a drop into an item
 * for the callback. The offered formats are checked on each move and once more at the drop. drop()
 * settles what depends on the event, then starts a coroutine that finishes after the event is
 * over.
 */
#include "browser/IncomingDrop.h"

#include "browser/BrowserModel.h"
#include "files/Incoming.h"
#include "platform/drops/MimeItemProvider.h"

#include <QCoroTask>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace {

bool offersSomething(const QDropEvent& event)
{
    return event.mimeData() && Incoming::acceptsProviders(event.mimeData()->formats());
}

// Reads the providers and hands the item over, unless the target went away meanwhile.
QCoro::Task<> readAndHand(QPointer<IncomingDrop> target, QList<std::shared_ptr<const ItemProvider>> providers,
                          bool copy, IncomingDrop::Perform perform)
{
    std::optional<Incoming::Item> item = co_await Incoming::load(std::move(providers));
    // The pointer is null if the widget, and this filter with it, was destroyed during the read.
    // The callback is the coroutine's own copy, so waiting does not depend on the filter.
    if (!target)
        co_return;
    if (item)
        perform(std::move(*item), copy);
    Q_EMIT target->dropRead();
}

} // namespace

IncomingDrop::IncomingDrop(QWidget& target, QString id, BrowserModel& browser, Perform perform)
    : QObject(&target)
    , id_(std::move(id))
    , browser_(browser)
    , perform_(std::move(perform))
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

bool IncomingDrop::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto& drag = static_cast<QDragMoveEvent&>(*event);
        if (!offersSomething(drag)) {
            drag.ignore();
            return true;
        }
        drag.setDropAction(Qt::CopyAction);
        drag.accept();
        // Set on entering only, as the moves that follow would just repeat it; leaving or dropping
        // clears it.
        if (event->type() == QEvent::DragEnter)
            browser_.highlight(id_, true);
        // Returning true keeps the event from the widget's own handlers, which could change the
        // answer given here.
        return true;
    }
    case QEvent::DragLeave:
        browser_.highlight(id_, false);
        return true;
    case QEvent::Drop:
        drop(static_cast<QDropEvent&>(*event));
        return true;
    default:
        return false;
    }
}

void IncomingDrop::drop(QDropEvent& event)
{
    browser_.highlight(id_, false);
    if (!offersSomething(event)) {
        event.ignore();
        return;
    }
    // Decided now: the keys may be let go while the item is read.
    const bool copy = event.modifiers().testFlag(Qt::ControlModifier);
    // The drop's data is gone once the event has been handled.
    auto providers = MimeItemProvider::fromMimeData(*event.mimeData());
    event.setDropAction(Qt::CopyAction);
    event.accept();
    readAndHand(QPointer<IncomingDrop>(this), std::move(providers), copy, perform_);
}
