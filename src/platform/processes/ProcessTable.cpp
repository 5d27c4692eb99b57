/*
 * Walks the numeric folders of /proc, keeps those owned by the calling user, and hands each one's
 * argument list to the caller's test.
 */
#include "platform/processes/ProcessTable.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace ProcessTable {

std::vector<pid_t> matching(const std::function<bool(const QStringList& arguments)>& test)
{
    std::vector<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric || pid == ::getpid())
            continue;
        struct stat info {};
        // The stat also fails for a process that ended since the listing, which is then skipped.
        if (::stat(QFile::encodeName(QStringLiteral("/proc/") + entry), &info) != 0 || info.st_uid != ::getuid())
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = file.readAll();
        if (text.isEmpty())
            continue; // a kernel thread or a zombie
        // Each argument ends with a null byte, so splitting "a\0b\0" as it stands would add an
        // empty third argument. Only one byte goes, which keeps a real empty last argument.
        if (text.endsWith('\0'))
            text.chop(1);
        QStringList arguments;
        for (const QByteArray& argument : text.split('\0'))
            arguments.append(QFile::decodeName(argument));
        if (test(arguments))
            found.push_back(pid);
    }
    return found;
}

} // namespace ProcessTable
