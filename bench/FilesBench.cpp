#include "SideBySide.h"
#include "Measure.h"

#include "files/PutAway.h"
#include "files/ShelfStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

// Our filing against coreutils on the same data, side by side in one run: both sides timed the
// same way (the tool as a whole process less the start of a process that does nothing), by turns,
// with wall and CPU time and their ratios (ours over the tool's; "goal" is the largest ratio we
// accept). A benchmark that cannot run here says "n/a".
namespace {

using Measure::native;
using Measure::Sample;
using Measure::writeFile;

// A user's folders under a temporary root: sources in home/user/Downloads, the papers folder
// home/user/Tavelin. "deep" puts the home folder 16 levels further down; the depth counter says
// how many components the papers folder's path has.
class FilingHome {
public:
    explicit FilingHome(int extraLevels)
    {
        QString root = temp_.path();
        for (int level = 0; level < extraLevels; ++level)
            root += QStringLiteral("/level %1").arg(level);
        home_ = root + QStringLiteral("/home/user");
        QDir().mkpath(home_);
    }
    QString folder(const QString& name) const { return home_ + u'/' + name; }
    int depth() const { return int(folder(QStringLiteral("Tavelin")).count(u'/')); }

private:
    QTemporaryDir temp_;
    QString home_;
};

// An empty folder, made anew.
void emptyFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// count small files named by name(i), each in a sub-folder of its own when nested (same-named
// files cannot share one); their paths.
QStringList sources(const QString& folder, int count, bool nested, const std::function<QString(int)>& name)
{
    emptyFolder(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString parent = nested ? folder + QStringLiteral("/%1").arg(i) : folder;
        if (nested)
            QDir().mkdir(parent);
        files.append(parent + u'/' + name(i));
        writeFile(files.last(), 200);
    }
    return files;
}

QString paperName(int i)
{
    return QStringLiteral("paper %1.txt").arg(i);
}

Sample putAway(const QStringList& files, const QString& into, bool copy)
{
    return Measure::here([&] { return PutAway::put(files, into, copy).placed.size() == files.size(); });
}

// 10,000 small files moved within one file system, against mv -n (which never replaces either),
// from a home folder's depth and from a deep one. Each side makes its own sources and starts with
// the file system written out.
void putAwaySmallFiles(benchmark::State& state, int extraLevels)
{
    const FilingHome home(extraLevels);
    const int count = Measure::scaled(10000, 100);
    const QString downloads = home.folder(QStringLiteral("Downloads"));
    const QString ours = home.folder(QStringLiteral("Tavelin"));
    const QString theirs = home.folder(QStringLiteral("Moved"));
    SideBySide("ours", "mv", 1.1)
        .run(
            state,
            [&] {
                const QStringList files = sources(downloads, count, false, paperName);
                emptyFolder(ours);
                Measure::settle(ours);
                return putAway(files, ours, false);
            },
            [&] {
                const QStringList files = sources(downloads, count, false, paperName);
                emptyFolder(theirs);
                Measure::settle(theirs);
                std::vector<std::string> command{"mv", "-n", "-t", native(theirs)};
                for (const QString& file : files)
                    command.push_back(native(file));
                return Measure::tool(command);
            });
    state.counters["files"] = count;
    state.counters["depth"] = home.depth();
}
BENCHMARK_CAPTURE(putAwaySmallFiles, home, 0)->UseManualTime()->Iterations(Measure::scaled(9, 1))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(putAwaySmallFiles, deep, 16)->UseManualTime()->Iterations(Measure::scaled(9, 1))->Unit(benchmark::kMillisecond);

// Finding free names: 1,000 files all named "report.pdf" put away into an empty folder, against
// 1,000 distinct names (goal: at most twice as long).
void putAwaySameNames(benchmark::State& state)
{
    const FilingHome home(0);
    const int count = Measure::scaled(1000, 100);
    const QString downloads = home.folder(QStringLiteral("Downloads"));
    const QString papers = home.folder(QStringLiteral("Tavelin"));
    const auto side = [&](const std::function<QString(int)>& name) {
        return [&, name] {
            const QStringList files = sources(downloads, count, true, name);
            emptyFolder(papers);
            Measure::settle(papers);
            return putAway(files, papers, false);
        };
    };
    SideBySide("same", "distinct", 2.0).run(state, side([](int) { return QStringLiteral("report.pdf"); }), side(paperName));
    state.counters["files"] = count;
}
BENCHMARK(putAwaySameNames)->UseManualTime()->Iterations(Measure::scaled(3, 1))->Unit(benchmark::kMillisecond);

// 100 files named "report.pdf" put away into a folder that holds "report.pdf" and "report 2.pdf"
// to "report 10000.pdf", against 100 distinct names into the same folder (goal: at most half as
// long again). Each side takes its files out again. A side lasts milliseconds, so it runs more often than
// the others for a ratio that holds from one run to the next.
void putAwayIntoFullFolder(benchmark::State& state)
{
    const FilingHome home(0);
    const int count = Measure::scaled(100, 10);
    const int taken = Measure::scaled(10000, 1000);
    const QString downloads = home.folder(QStringLiteral("Downloads"));
    const QString papers = home.folder(QStringLiteral("Tavelin"));
    emptyFolder(papers);
    writeFile(papers + QStringLiteral("/report.pdf"), 0);
    for (int i = 2; i <= taken; ++i)
        writeFile(papers + QStringLiteral("/report %1.pdf").arg(i), 0);
    const auto side = [&](const std::function<QString(int)>& name) {
        return [&, name] {
            const QStringList files = sources(downloads, count, true, name);
            Measure::settle(papers);
            PutAway::Outcome outcome;
            const Sample sample = Measure::here([&] {
                outcome = PutAway::put(files, papers, false);
                return outcome.placed.size() == files.size();
            });
            for (const QString& placed : outcome.placed)
                QFile::remove(placed);
            return sample;
        };
    };
    SideBySide("same", "distinct", 1.5).run(state, side([](int) { return QStringLiteral("report.pdf"); }), side(paperName));
    state.counters["files"] = count;
    state.counters["taken"] = taken;
}
BENCHMARK(putAwayIntoFullFolder)->UseManualTime()->Iterations(Measure::scaled(15, 1))->Unit(benchmark::kMillisecond);

dev_t deviceOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// A 1 GiB file moved from the disk (/var/tmp) onto a tmpfs (/dev/shm): a copy and the removal of
// the source, against mv.
void moveLargeFileAcross(benchmark::State& state)
{
    QTemporaryDir near(QStringLiteral("/var/tmp/tavelin-bench-XXXXXX"));
    QTemporaryDir far(QStringLiteral("/dev/shm/tavelin-bench-XXXXXX"));
    if (!near.isValid() || !far.isValid() || deviceOf(near.path()) == deviceOf(far.path())) {
        state.SkipWithError("n/a: /var/tmp and /dev/shm are not two file systems here");
        return;
    }
    const qint64 size = qint64(Measure::scaled(1024, 16)) << 20;
    const QString source = near.filePath(QStringLiteral("big.iso"));
    const QString ours = far.filePath(QStringLiteral("ours"));
    const QString theirs = far.filePath(QStringLiteral("theirs"));
    SideBySide("ours", "mv", 1.1)
        .run(
            state,
            [&] {
                writeFile(source, size);
                emptyFolder(ours);
                const Sample sample = putAway({source}, ours, false);
                QDir(ours).removeRecursively(); // room for the other side
                return QFile::exists(source) ? Sample{} : sample;
            },
            [&] {
                writeFile(source, size);
                emptyFolder(theirs);
                const Sample sample = Measure::tool({"mv", native(source), native(theirs)});
                QDir(theirs).removeRecursively();
                return sample;
            });
    state.counters["MiB"] = double(size >> 20);
}
BENCHMARK(moveLargeFileAcross)->UseManualTime()->Iterations(Measure::scaled(3, 1))->Unit(benchmark::kMillisecond);

// A folder of count papers, a third of them pictures.
void fillFolder(const QString& folder, int count)
{
    for (int i = 0; i < count; ++i)
        writeFile(folder + QStringLiteral("/paper %1.%2").arg(i).arg(i % 3 ? QStringLiteral("pdf") : QStringLiteral("jpg")), 0);
}

// A scan of a folder of 10,000 papers, against find listing names and change times.
void scanLargeFolder(benchmark::State& state)
{
    QTemporaryDir temp;
    const int count = Measure::scaled(10000, 1000);
    fillFolder(temp.path(), count);
    ShelfStore::scan(temp.path()); // the MIME database loads once per process
    SideBySide("ours", "find", 1.2)
        .run(
            state, [&] { return Measure::here([&] { return ShelfStore::scan(temp.path()).size() == count; }); },
            [&] { return Measure::tool({"find", native(temp.path()), "-maxdepth", "1", "-printf", "%C@ %f\n"}); });
    state.counters["papers"] = count;
}
BENCHMARK(scanLargeFolder)->UseManualTime()->Iterations(Measure::scaled(20, 1))->Unit(benchmark::kMillisecond);

// What a reload of the papers folder holding 10,000 papers costs the main thread (its own CPU time,
// however the reload shares out the work), beside the wall time until the store shows the change.
// Each reload finds one paper more or less than the one before.
void reloadLargeFolder(benchmark::State& state)
{
    QTemporaryDir temp;
    const int count = Measure::scaled(10000, 1000);
    fillFolder(temp.path(), count);
    ShelfStore store(temp.path(), ShelfStore::Options{.organizesBinders = true});
    const QString extra = temp.filePath(QStringLiteral("one more.pdf"));
    store.reload(false); // the MIME database loads once per process
    double mainCpu = 0;
    bool present = false;
    for (auto _ : state) {
        state.PauseTiming();
        present = !present;
        if (present)
            writeFile(extra, 0);
        else
            QFile::remove(extra);
        const qsizetype expected = count + (present ? 1 : 0);
        state.ResumeTiming();
        const double cpu = Measure::threadCpu();
        store.reload(false);
        QElapsedTimer waited;
        waited.start();
        // Sleeps until an event comes; the timed overload of processEvents would poll instead, and
        // its spinning would count as the reload's cost. The beat bounds each wait.
        QTimer beat;
        beat.start(100);
        while (store.files().size() != expected && waited.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        mainCpu += Measure::threadCpu() - cpu;
        if (store.files().size() != expected) {
            state.SkipWithError("the store did not show the change");
            return;
        }
    }
    state.counters["main_cpu_ms"] = mainCpu / double(state.iterations()) * 1000;
    state.counters["papers"] = count;
}
BENCHMARK(reloadLargeFolder)->Iterations(Measure::scaled(10, 2))->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
