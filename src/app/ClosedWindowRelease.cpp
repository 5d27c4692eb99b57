/*
 * A filter on the whole application turns the hiding of an own window into a timer, whose end runs
 * release(). That empties the caches, trims the heap and starts a second timer for one more trim.
 */
#include "app/ClosedWindowRelease.h"

#include "desktop/AppWindow.h"
#include "draw/ImageCache.h"
#include "platform/processes/HeapTrim.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmapCache>
#include <QWidget>

ClosedWindowRelease::ClosedWindowRelease(std::shared_ptr<ModelClock> clock, QWidget* kept, std::function<void()> forget,
                                         QObject* parent)
    : QObject(parent)
    , clock_(std::move(clock))
    , kept_(kept)
    , forget_(std::move(forget))
{
    qApp->installEventFilter(this);
}

ClosedWindowRelease::~ClosedWindowRelease()
{
    // qApp is null once the application object is gone, and then there is no filter to remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ClosedWindowRelease::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        // The new timer replaces the earlier one: windows hiding at 0 s and 0.6 s give one release
        // at about 1.6 s.
        if (widget != kept_ && AppWindow::isOwn(*widget))
            pending_ = clock_->start(delaySeconds, [this] { release(); });
    }
    return QObject::eventFilter(watched, event);
}

void ClosedWindowRelease::release()
{
    if (forget_)
        forget_();
    ImageCache::shared().clear();
    // The style's and the icons' pixmaps of the windows that went.
    QPixmapCache::clear();
    ++releases_;
    trim();
    settle_ = clock_->start(settleSeconds, [this] { trim(); });
}

void ClosedWindowRelease::trim()
{
    HeapTrim::trim();
    ++trims_;
}
