/*
 * Checks that signals raised in the process come out of the event loop as a Qt signal, in the
 * order raised, and that destroying the object restores the earlier handling.
 */
#include "platform/processes/TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(TerminationSignals, TerminateAndInterruptArriveOnTheEventLoopInsteadOfEndingTheProcess)
{
    QList<int> received;
    {
        TerminationSignals signals({SIGTERM, SIGINT});
        QObject::connect(&signals, &TerminationSignals::received, [&](int number) { received.append(number); });
        ::raise(SIGTERM);
        ::raise(SIGINT);
        EXPECT_TRUE(received.isEmpty()) << "nothing runs inside the handler";
        QSignalSpy spy(&signals, &TerminationSignals::received);
        // Both may arrive in one turn or in two, so the count decides when to stop.
        while (received.size() < 2 && spy.wait(5000)) { }
    }
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT}));

    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the former handling comes back";
    TerminationSignals again({SIGTERM});
}

} // namespace
