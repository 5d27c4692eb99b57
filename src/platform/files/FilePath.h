#pragma once

#include <QByteArray>
#include <QString>

// Paths put together the same way everywhere: one separator between a folder and a name, none
// added when the folder ends with one already ("/" and "/a/" stay as they are).
namespace FilePath {

QString join(const QString& folder, const QString& name);
QByteArray join(const QByteArray& folder, const QByteArray& name);

} // namespace FilePath
