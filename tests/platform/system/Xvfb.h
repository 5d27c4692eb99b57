#pragma once

#include "DiesWithTest.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// An X server of our own for one test, on the first free display number (Xvfb picks it and
// reports it on -displayfd). It never resets: by default it does when its last client leaves, and
// a test polling with xprop while a window manager connects would then drop the manager.
class Xvfb {
public:
    Xvfb()
    {
        dieWithTest(server_);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("320x240x24")});
        if (!server_.waitForStarted(5000))
            return;
        while (!server_.canReadLine() && server_.waitForReadyRead(10000)) { }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty())
            display_ = ':' + number;
    }

    ~Xvfb()
    {
        server_.kill();
        server_.waitForFinished(5000);
    }

    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    QByteArray display() const { return display_; }

    // Runs an X client (xdotool and the like) on this display; true when it succeeded.
    bool run(const QString& program, const QStringList& arguments) const
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(program, arguments);
        return client.waitForFinished(10000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }

    // What an X client printed on this display; empty when it failed.
    QString output(const QString& program, const QStringList& arguments) const
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display_));
        client.setProcessEnvironment(environment);
        client.start(program, arguments);
        if (!client.waitForFinished(10000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
            return {};
        return QString::fromUtf8(client.readAllStandardOutput());
    }

private:
    QProcess server_;
    QByteArray display_;
};
