#pragma once

#include "DbusMock.h"

#include <QDBusArgument>
#include <QString>
#include <QStringList>

// What the tests ask of a fake logind made from dbusmock's template.
namespace FakeLogind {

inline const QString managerPath = QStringLiteral("/org/freedesktop/login1");
inline const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// The inhibitors logind holds, as "what who mode".
inline QStringList inhibitors(DbusMock& logind)
{
    const QDBusMessage reply = logind.call(managerPath, managerInterface, QStringLiteral("ListInhibitors"));
    QStringList result;
    if (reply.arguments().isEmpty())
        return {QStringLiteral("no answer")};
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        result << what + ' ' + who + ' ' + mode;
    }
    list.endArray();
    return result;
}

} // namespace FakeLogind
