/*
 * Ties a uniquely named folder on disk to shared ownership: make() creates the folder first and
 * builds the object only then, so a failure gives null and no destructor runs for a folder that
 * wasn't made.
 */
#include "platform/files/ScratchFolder.h"

#include "platform/files/RuntimeFolder.h"

#include <QDir>
#include <QUuid>

std::shared_ptr<const ScratchFolder> ScratchFolder::make(const QString& prefix)
{
    const std::optional<QString> base = RuntimeFolder::base();
    if (!base)
        return nullptr;
    const QString name = prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const std::optional<QString> path = RuntimeFolder::makeFresh(*base, name);
    if (!path)
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<const ScratchFolder>(new ScratchFolder(*path));
}

ScratchFolder::ScratchFolder(QString path)
    : path_(std::move(path))
{
}

ScratchFolder::~ScratchFolder()
{
    // removeRecursively() deletes links themselves, never what they point to.
    QDir(path_).removeRecursively();
}
