/*
 * Reads the process's own costs from getrusage and /proc/self/statm; parsing the latter is a
 * separate function that works on any text given to it.
 */
#include "platform/processes/ProcessUsage.h"

#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <unistd.h>

namespace ProcessUsage {

double cpuSeconds()
{
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1'000'000; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::uint64_t residentBytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // An unknown page size is passed as 0, which makes the product 0, the value for unreadable.
    return residentBytesOfStatm(file.read(4096), pageSize > 0 ? std::uint64_t(pageSize) : 0);
}

std::uint64_t residentBytesOfStatm(const QByteArray& text, std::uint64_t pageSize)
{
    const QList<QByteArray> fields = text.simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    bool ok = false;
    // For "5000 1200 300" and pages of 4096 bytes this takes 1200, giving 4915200 bytes.
    const qulonglong pages = fields.at(1).toULongLong(&ok);
    return ok ? pages * pageSize : 0;
}

} // namespace ProcessUsage
