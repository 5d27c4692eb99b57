#pragma once

#include <QString>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Measuring both sides of a comparison the same way: wall time, and CPU time across all threads of
// every process that did the work (ours in this process and the children it waited for; a tool's
// as a whole process less the start of a process that does nothing).
namespace Measure {

struct Sample {
    double wall = -1; // seconds; negative when the work failed
    double cpu = 0;   // seconds, user and system

    bool ok() const { return wall >= 0; }
    Sample operator-(const Sample& other) const { return {wall - other.wall, cpu - other.cpu}; }
};

// Work done here (it says whether it succeeded), with the CPU time of this process's threads and
// of the children it waited for meanwhile.
Sample here(const std::function<bool()>& work);

// A tool run as a whole process with its output discarded, less the start of `true` measured just
// before it; failed when the tool fails.
Sample tool(const std::vector<std::string>& arguments);

// CPU time of the calling thread alone, in seconds.
double threadCpu();
// CPU time of every thread of another running process so far, ended threads included, in seconds
// to the nanosecond; 0 when there is no such process.
double processCpu(pid_t process);

// Whether this is the short run of CI (TAVELIN_BENCH_QUICK set): fewer files, smaller files, one
// iteration, so that every benchmark runs in seconds.
bool quick();
// The full count, or the small one in a quick run.
int scaled(int full, int small);

std::string native(const QString& path);
// Writes out whatever the file system holding the path has waiting (syncfs), so that a side timed
// next starts as the other side did, with no write-back of the preparation falling into it.
void settle(const QString& path);
void writeFile(const QString& path, qint64 size);

// Whether the benchmark runs under a Qt GUI application: those that draw need one.
bool haveGuiApplication();

} // namespace Measure
