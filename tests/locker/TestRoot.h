#pragma once

#include <QDir>
#include <QTemporaryDir>

// One development root for the whole test process, set before anything reads TAVELIN_ROOT, so
// the support folder and the keyring item's service name are this process's own.
inline const QString& testRoot()
{
    static QTemporaryDir folder;
    static const QString root = [] {
        qputenv("TAVELIN_ROOT", QFile::encodeName(folder.path()));
        return folder.path();
    }();
    return root;
}
