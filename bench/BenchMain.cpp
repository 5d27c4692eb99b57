#include <QApplication>

#include <benchmark/benchmark.h>

#include <string_view>

// One application (with widgets, for the browser window) for the whole run, made before any benchmark and gone before the process's
// statics are (a static application outlived the Qt globals it needs and crashed the exit). A
// benchmark that stopped with an error fails the run, unless it could not run here ("n/a"), so
// that CI notices a benchmark that no longer runs; the figures themselves are never judged.
namespace {

class FailureCountingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.error_occurred && !std::string_view(run.error_message).starts_with("n/a"))
                ++failures_;
        }
        ConsoleReporter::ReportRuns(reports);
    }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FailureCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failures() == 0 ? 0 : 1;
}
