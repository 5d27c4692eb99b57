/*
 * Checks that a QuitMonitor set on the application ends the event loop at the quit event and lets
 * other harness events through. Both tests post events to a Receiver and read what arrived, and
 * they need a QCoreApplication to exist already.
 */
#include "dev/HarnessEvent.h"
#include "dev/QuitMonitor.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Writes down the subtype of every harness event that reaches it.
class Receiver : public QObject {
public:
    QList<int> seen;

    bool event(QEvent* event) override
    {
        if (event->type() == HarnessEvent::kind()) {
            seen.append(static_cast<const HarnessEvent*>(event)->subtype());
            return true;
        }
        return QObject::event(event);
    }
};

TEST(QuitMonitorTest, TheQuitEventEndsTheEventLoopAndReachesNoOneWhileAnotherSubtypePasses)
{
    Receiver receiver;
    std::unique_ptr<QuitMonitor> monitor = std::make_unique<QuitMonitor>(*QCoreApplication::instance());
    // The event queue owns posted events and deletes them. Subtype 7 goes first, so it is
    // delivered before the quit event ends the loop.
    QCoreApplication::postEvent(&receiver, new HarnessEvent(7));
    QCoreApplication::postEvent(&receiver, new HarnessEvent(QuitMonitor::quitSubtype));
    QTimer guard;
    guard.setSingleShot(true);
    // If the quit event is missed, the loop ends after 10 seconds with 1 instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10s);

    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(receiver.seen, QList<int>{7});
}

TEST(QuitMonitorTest, OnceTheMonitorIsGoneTheQuitSubtypeIsAnOrdinaryEvent)
{
    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new HarnessEvent(QuitMonitor::quitSubtype));
    // Delivers the event without a running loop, which nothing here would end.
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.seen, QList<int>{QuitMonitor::quitSubtype});
}

} // namespace
