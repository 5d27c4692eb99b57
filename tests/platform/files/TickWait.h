#pragma once

#include <QFile>
#include <QString>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Waits until a file made now would get later time stamps than the file at the path: kernels with
// coarse time stamps give every file made within one clock tick the same birth time, and file
// systems that keep whole seconds the same change time within a second, which no identity check
// can tell apart.
inline void waitForNextTick(const QString& path)
{
    struct statx info {};
    ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_CTIME | STATX_BTIME, &info);
    const auto later = [](const statx_timestamp& stamp, const timespec& now) {
        if (stamp.tv_nsec == 0) // whole seconds
            return now.tv_sec > stamp.tv_sec;
        return now.tv_sec > stamp.tv_sec || (now.tv_sec == stamp.tv_sec && now.tv_nsec > long(stamp.tv_nsec));
    };
    for (int spin = 0; spin < 2000; ++spin) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (later(info.stx_btime, now) && later(info.stx_ctime, now))
            return;
        ::usleep(1000);
    }
}
