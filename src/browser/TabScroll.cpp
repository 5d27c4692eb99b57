/*
 * Moves the row by setting the hidden horizontal scroll bar, whether the wheel, a drag or reveal()
 * asks for it. Drags are seen through an event filter on the viewport and on the widgets given to
 * follow(). The press is remembered until the release, which decides whether the tab below gets
 * its click.
 */
#include "browser/TabScroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The row's insets, kept in view beside a revealed tab.
constexpr int revealMargin = 12;

} // namespace

TabScroll::TabScroll(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->installEventFilter(this);
}

void TabScroll::follow(QWidget& widget)
{
    widget.installEventFilter(this);
}

void TabScroll::reveal(QWidget& widget)
{
    const QPoint at = widget.mapTo(this->widget(), QPoint(0, 0));
    QScrollBar& bar = *horizontalScrollBar();
    // In a viewport 300 wide, a tab at 400 that is 80 wide gives left 388 and right 192, so a row
    // standing at 0 scrolls to 192. The bar itself limits values beyond its ends.
    const int left = at.x() - revealMargin;
    const int right = at.x() + widget.width() + revealMargin - viewport()->width();
    if (left < bar.value())
        bar.setValue(left);
    else if (right > bar.value())
        bar.setValue(right);
}

void TabScroll::wheelEvent(QWheelEvent* event)
{
    // A mouse wheel turns upright; either way it moves the row sideways.
    const QPoint pixels = event->pixelDelta();
    const QPoint degrees = event->angleDelta();
    // Pixel deltas are used as they come. Otherwise one notch of 120 moves three single steps:
    // with a step of 20, 120 * 20 * 3 / 120 = 60.
    int step = 0;
    if (!pixels.isNull())
        step = std::abs(pixels.x()) >= std::abs(pixels.y()) ? pixels.x() : pixels.y();
    else
        step = (std::abs(degrees.x()) >= std::abs(degrees.y()) ? degrees.x() : degrees.y()) * horizontalScrollBar()->singleStep() * 3 / 120;
    QScrollBar& bar = *horizontalScrollBar();
    const int before = bar.value();
    bar.setValue(before - step);
    // At either end the event is left unaccepted, so a parent may use it.
    event->setAccepted(bar.value() != before);
}

bool TabScroll::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Global positions are kept because the tabs move under the pointer while the row scrolls.
        // The press still reaches the tab.
        if (mouse.button() == Qt::LeftButton)
            press_ = Press{mouse.globalPosition().toPoint(), horizontalScrollBar()->value()};
        break;
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (!press_ || !(mouse.buttons() & Qt::LeftButton))
            break;
        const int dx = mouse.globalPosition().toPoint().x() - press_->at.x();
        if (!press_->moved && std::abs(dx) < QApplication::startDragDistance())
            break;
        press_->moved = true;
        // Counted from the press rather than the last move, so the row stays under the pointer.
        horizontalScrollBar()->setValue(press_->scrolled - dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = press_ && press_->moved;
        press_.reset();
        // The row was dragged: the release is not a click on a tab.
        if (dragged)
            return true;
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
