#pragma once

#include "DiesWithTest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

// A python-dbusmock service on a private bus, owned by one test: started with the given
// arguments (a template, or a name, path and interface), ready once its name is on the bus, and
// driven through its org.freedesktop.DBus.Mock interface.
class DbusMock {
public:
    DbusMock(const QDBusConnection& bus, const QString& address, const QString& service, const QString& path,
        const QStringList& arguments)
        : bus_(bus)
        , service_(service)
        , path_(path)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A template picks its bus by itself; both point at the private one.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        process_.setProcessEnvironment(environment);
        process_.setStandardOutputFile(QProcess::nullDevice());
        dieWithTest(process_);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, which has the dbusmock module, whatever else is on the PATH.
        process_.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        ready_ = process_.waitForStarted(5000)
            && QTest::qWaitFor([&] { return bus_.interface()->isServiceRegistered(service_).value(); }, 10000);
    }

    ~DbusMock() { stop(); }

    DbusMock(const DbusMock&) = delete;
    DbusMock& operator=(const DbusMock&) = delete;

    bool ready() const { return ready_; }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    // Calls a method of the mocked service and gives its reply (an error reply on failure).
    QDBusMessage call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service_, path, interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 10000);
    }

    QDBusMessage mock(const QString& method, const QVariantList& arguments, const QString& path = {})
    {
        return call(path.isEmpty() ? path_ : path, QStringLiteral("org.freedesktop.DBus.Mock"), method, arguments);
    }

    // Sends a signal from the mocked object at `path` (the main object when empty).
    void emitSignal(const QString& interface, const QString& name, const QString& signature, const QVariantList& arguments,
        const QString& path = {})
    {
        const QDBusMessage reply = mock(QStringLiteral("EmitSignal"), {interface, name, signature, arguments}, path);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }

private:
    QDBusConnection bus_;
    QString service_;
    QString path_;
    QProcess process_;
    bool ready_ = false;
};
