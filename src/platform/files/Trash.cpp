#include "platform/files/Trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Trash {

std::optional<FileError> move(const QString& path)
{
    // Qt 6.4 reports success but moves into "./files" when the data folder is missing.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return FileError::withText(QStringLiteral("The Trash can't be found"));
    QFile item(path);
    if (!item.moveToTrash())
        return FileError::withText(item.errorString());
    return std::nullopt;
}

} // namespace Trash
