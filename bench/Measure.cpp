/*
 * Times work in two ways: here() runs a callback in this process, and tool() runs a command as a
 * child process. Both pair wall time from a steady clock with user plus system CPU time, in
 * seconds, and return an empty Sample when the work fails. The rest serves the benchmarks around
 * them: single CPU clock readings, smaller counts for quick runs, and files to work on.
 */
#include "Measure.h"

#include "platform/files/OwnedFd.h"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Measure {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(const timeval& value)
{
    return double(value.tv_sec) + double(value.tv_usec) / 1e6;
}

double cpuOf(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The child's own rusage comes from wait4, so nothing else this process does is counted.
Sample spawned(const std::vector<std::string>& arguments)
{
    // The pointers borrow the strings' own buffers, so arguments has to outlive the spawn; the
    // list must end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return {};
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const double wall = since(start);
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

} // namespace

// RUSAGE_CHILDREN holds only children that have ended and been waited for, so work() has to reap
// what it starts for that CPU time to count. Other threads of this process count too.
Sample here(const std::function<bool()>& work)
{
    const double cpu = cpuOf(RUSAGE_SELF) + cpuOf(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    if (!work())
        return {};
    const double wall = since(start);
    return {wall, cpuOf(RUSAGE_SELF) + cpuOf(RUSAGE_CHILDREN) - cpu};
}

// The run of "true" measures bare process start, which is taken off: 5 ms against 2 ms gives 3 ms.
// Noise can turn the difference negative, hence the floor at 0.
Sample tool(const std::vector<std::string>& arguments)
{
    const Sample start = spawned({"true"});
    const Sample run = spawned(arguments);
    if (!start.ok() || !run.ok())
        return {};
    return {std::max(0.0, run.wall - start.wall), std::max(0.0, run.cpu - start.cpu)};
}

double threadCpu()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double processCpu(pid_t process)
{
    clockid_t clock {};
    timespec used {};
    if (process <= 0 || clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// A value of 0 turns it on too; only unset or empty means off.
bool quick()
{
    return !qEnvironmentVariableIsEmpty("TAVELIN_BENCH_QUICK");
}

int scaled(int full, int small)
{
    return quick() ? small : full;
}

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void settle(const QString& path)
{
    const OwnedFd folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::syncfs(folder.get());
}

void writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // At most 1 MiB is held in memory: 2.5 MiB goes out as two whole chunks and a half one. A size
    // of 0 leaves an empty file.
    const QByteArray chunk(std::min<qint64>(size, 1 << 20), 'x');
    for (qint64 written = 0; written < size; written += chunk.size())
        file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written));
}

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace Measure
