#pragma once

#include "PrivateBus.h"

#include "platform/session/SystemEvents.h"

#include <QDBusConnection>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Waits, serving events, until the condition holds; false after ten seconds.
inline bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// A watcher's test: its own bus, one connection for the fake services and one for the watcher,
// and the events the watcher reported, in order.
class WatcherOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
        QObject::connect(&events, &SystemEvents::occurred, [this](SystemEvents::Event event) { seen.push_back(event); });
    }

    PrivateBus bus;
    QDBusConnection testSide = bus.connect();
    QDBusConnection watcherSide = bus.connect();
    SystemEvents events;
    std::vector<SystemEvents::Event> seen;
};
