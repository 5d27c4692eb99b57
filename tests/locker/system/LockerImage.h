#pragma once

#include "locker/Hdiutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A real locker image and its mount point in a temporary folder whose path holds a space (and the
// name given, if any), driven through the real disk-image tool. Whatever is still mounted is
// detached at the end.
class LockerImage {
public:
    explicit LockerImage(const QString& folderName = QStringLiteral("tavelin"))
        : folder_(QDir::tempPath() + u'/' + folderName + QStringLiteral("-XXXXXX"))
    {
        QDir(folder_.path()).mkpath(QStringLiteral("Application Support/Locker"));
    }
    ~LockerImage()
    {
        Hdiutil::detachNow(tool(), mountPoint());
    }
    LockerImage(const LockerImage&) = delete;
    LockerImage& operator=(const LockerImage&) = delete;

    QString bundle() const { return folder_.filePath(QStringLiteral("Application Support/Locker.sparsebundle")); }
    QString mountPoint() const { return folder_.filePath(QStringLiteral("Application Support/Locker")); }
    QString folder() const { return folder_.path(); }
    // The real tool, with its standard deadlines.
    static DiskImageTool tool() { return {QStringLiteral(TAVELIN_HDIUTIL_TOOL), std::nullopt}; }

    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(mountPoint() + u'/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QByteArray read(const QString& name) const
    {
        QFile file(mountPoint() + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder_;
};
