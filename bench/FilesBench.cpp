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

void report(benchmark::State& state, double ours, double theirs, const char* tool, double goal)
{
    const double runs = double(state.iterations());
    state.counters["ours_s"] = ours / runs;
    state.counters[std::string(tool) + "_s"] = theirs / runs;
    state.counters["ratio"] = ours / theirs;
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
    const QString ours = temp.filePath(QStringLiteral("ours"));
    const QString theirs = temp.filePath(QStringLiteral("theirs"));
    const auto fill = [&] {
        QDir(source).removeRecursively();
        QDir().mkpath(source);
        QStringList files;
        for (int i = 0; i < 1000; ++i) {
            files.append(source + QStringLiteral("/paper %1.txt").arg(i));
            writeFile(files.last(), 200);
        }
        return files;
    };
    double oursTotal = 0;
    double theirsTotal = 0;
    for (auto _ : state) {
        QStringList files = fill();
        QDir(ours).removeRecursively();
        QDir().mkpath(ours);
        auto start = Clock::now();
        const PutAway::Outcome outcome = PutAway::put(files, ours, false);
        const double ourTime = since(start);
        if (outcome.placed.size() != files.size()) {
            state.SkipWithError("n/a: put-away did not place every file");
            return;
        }
        files = fill();
        QDir(theirs).removeRecursively();
        QDir().mkpath(theirs);
        std::vector<std::string> command{"mv", "-t", native(theirs)};
        for (const QString& file : files)
            command.push_back(native(file));
        const double theirTime = timeTool(command);
        if (theirTime < 0) {
            state.SkipWithError("n/a: mv failed");
            return;
        }
        oursTotal += ourTime;
        theirsTotal += theirTime;
        state.SetIterationTime(ourTime);
    }
    report(state, oursTotal, theirsTotal, "mv", 1.3);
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
    double oursTotal = 0;
    double theirsTotal = 0;
    for (auto _ : state) {
        const QString ours = far.path() + QStringLiteral("/ours");
        const QString theirs = far.path() + QStringLiteral("/theirs.iso");
        QDir(ours).removeRecursively();
        QFile::remove(theirs);
        auto start = Clock::now();
        const PutAway::Outcome outcome = PutAway::put({source}, ours, true);
        const double ourTime = since(start);
        if (outcome.placed.size() != 1) {
            state.SkipWithError("n/a: put-away did not place the file");
            return;
        }
        QDir(ours).removeRecursively();
        const double theirTime = timeTool({"cp", native(source), native(theirs)});
        QFile::remove(theirs);
        if (theirTime < 0) {
            state.SkipWithError("n/a: cp failed");
            return;
        }
        oursTotal += ourTime;
        theirsTotal += theirTime;
        state.SetIterationTime(ourTime);
    }
    report(state, oursTotal, theirsTotal, "cp", 1.1);
}
BENCHMARK(copyLargeFileAcross)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A scan of a folder of 10,000 papers, against find listing names and change times.
void scanLargeFolder(benchmark::State& state)
{
    QTemporaryDir temp;
    for (int i = 0; i < 10000; ++i)
        writeFile(temp.filePath(QStringLiteral("paper %1.%2").arg(i).arg(i % 3 ? QStringLiteral("pdf") : QStringLiteral("jpg"))), 0);
    ShelfStore::scan(temp.path()); // the MIME database loads once per process
    double oursTotal = 0;
    double theirsTotal = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const QList<ShelfFile> papers = ShelfStore::scan(temp.path());
        const double ourTime = since(start);
        benchmark::DoNotOptimize(papers.size());
        const double theirTime = timeTool({"find", native(temp.path()), "-maxdepth", "1", "-printf", "%C@ %f\n"});
        if (papers.size() != 10000 || theirTime < 0) {
            state.SkipWithError("n/a: the scan or find failed");
            return;
        }
        oursTotal += ourTime;
        theirsTotal += theirTime;
        state.SetIterationTime(ourTime);
    }
    report(state, oursTotal, theirsTotal, "find", 2.0);
}
BENCHMARK(scanLargeFolder)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
