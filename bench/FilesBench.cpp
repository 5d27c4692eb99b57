#include "files/PutAway.h"
#include "files/ShelfStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

// Our filing against coreutils on the same data, side by side in one run. Each benchmark times
// both per iteration and reports seconds per iteration for each and their ratio (ours divided by
// the tool's; the goal is the largest ratio we accept). A benchmark that cannot run says "n/a".
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a tool with its output discarded; its time, or a negative number when it failed.
double timeTool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return since(start);
}

void writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QByteArray chunk(qint64(std::min<qint64>(size, 1 << 20)), 'x');
    for (qint64 written = 0; written < size; written += chunk.size())
        file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written));
}

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

dev_t deviceOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// Times a piece of work that says whether it succeeded; negative when it failed.
template <typename Work>
double timed(Work work)
{
    const auto start = Clock::now();
    return work() ? since(start) : -1;
}

// Runs ours and the tool's once per iteration (each prepares its own data untimed and returns its
// seconds, negative on failure) and reports both with their ratio and the goal.
template <typename Ours, typename Theirs>
void sideBySide(benchmark::State& state, const std::string& tool, double goal, Ours ours, Theirs theirs)
{
    double oursTotal = 0;
    double theirsTotal = 0;
    for (auto _ : state) {
        const double ourTime = ours();
        const double theirTime = theirs();
        if (ourTime < 0 || theirTime < 0) {
            state.SkipWithError(ourTime < 0 ? "n/a: put-away did not do its work" : ("n/a: " + tool + " failed").c_str());
            return;
        }
        oursTotal += ourTime;
        theirsTotal += theirTime;
        state.SetIterationTime(ourTime);
    }
    const double runs = double(state.iterations());
    state.counters["ours_s"] = oursTotal / runs;
    state.counters[tool + "_s"] = theirsTotal / runs;
    state.counters["ratio"] = oursTotal / theirsTotal;
    state.counters["goal"] = goal;
}

// A tmpfs of its own for the far side of a move, else /dev/shm; none when neither lies on
// another file system than the temporary folder.
class FarFolder {
public:
    explicit FarFolder(const QString& near)
    {
        mountPoint_ = near + QStringLiteral("/far");
        QDir().mkpath(mountPoint_);
        mounted_ = ::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs", 0, "size=3g") == 0;
        path_ = mounted_ ? mountPoint_ : shm_.path();
        if (!shm_.isValid() && !mounted_)
            path_.clear();
        if (!path_.isEmpty() && deviceOf(path_) == deviceOf(near))
            path_.clear();
    }
    ~FarFolder()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
    const QString& path() const { return path_; }

private:
    QString mountPoint_;
    QTemporaryDir shm_{QStringLiteral("/dev/shm/tavelin-bench-XXXXXX")};
    bool mounted_ = false;
    QString path_;
};

// 1,000 small files moved within one file system, against mv.
void moveSmallFiles(benchmark::State& state)
{
    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("source"));
    // Fresh sources and an empty destination for each side.
    const auto prepare = [&](const QString& destination) {
        QDir(source).removeRecursively();
        QDir(destination).removeRecursively();
        QDir().mkpath(source);
        QDir().mkpath(destination);
        QStringList files;
        for (int i = 0; i < 1000; ++i) {
            files.append(source + QStringLiteral("/paper %1.txt").arg(i));
            writeFile(files.last(), 200);
        }
        return files;
    };
    const QString ours = temp.filePath(QStringLiteral("ours"));
    const QString theirs = temp.filePath(QStringLiteral("theirs"));
    sideBySide(
        state, "mv", 1.3,
        [&] {
            const QStringList files = prepare(ours);
            return timed([&] { return PutAway::put(files, ours, false).placed.size() == files.size(); });
        },
        [&] {
            std::vector<std::string> command{"mv", "-t", native(theirs)};
            for (const QString& file : prepare(theirs))
                command.push_back(native(file));
            return timeTool(command);
        });
}
BENCHMARK(moveSmallFiles)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A 1 GiB file put away (copied) onto another file system, against cp.
void copyLargeFileAcross(benchmark::State& state)
{
    QTemporaryDir temp;
    const FarFolder far(temp.path());
    if (far.path().isEmpty()) {
        state.SkipWithError("n/a: no second file system to copy onto");
        return;
    }
    const QString source = temp.filePath(QStringLiteral("big.iso"));
    writeFile(source, qint64(1) << 30);
    const QString ours = far.path() + QStringLiteral("/ours");
    const QString theirs = far.path() + QStringLiteral("/theirs.iso");
    sideBySide(
        state, "cp", 1.1,
        [&] {
            QDir(ours).removeRecursively();
            const double time = timed([&] { return PutAway::put({source}, ours, true).placed.size() == 1; });
            QDir(ours).removeRecursively(); // room for the tool's copy
            return time;
        },
        [&] {
            const double time = timeTool({"cp", native(source), native(theirs)});
            QFile::remove(theirs);
            return time;
        });
}
BENCHMARK(copyLargeFileAcross)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A scan of a folder of 10,000 papers, against find listing names and change times.
void scanLargeFolder(benchmark::State& state)
{
    QTemporaryDir temp;
    for (int i = 0; i < 10000; ++i)
        writeFile(temp.filePath(QStringLiteral("paper %1.%2").arg(i).arg(i % 3 ? QStringLiteral("pdf") : QStringLiteral("jpg"))), 0);
    ShelfStore::scan(temp.path()); // the MIME database loads once per process
    sideBySide(
        state, "find", 2.0,
        [&] { return timed([&] { return ShelfStore::scan(temp.path()).size() == 10000; }); },
        [&] { return timeTool({"find", native(temp.path()), "-maxdepth", "1", "-printf", "%C@ %f\n"}); });
}
BENCHMARK(scanLargeFolder)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
