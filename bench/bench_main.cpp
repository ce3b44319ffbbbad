// The one main of hrm-bench: Google Benchmark's table, then every figure of the run on a line
// of its own ("<figure>: <value>").
#include "BenchFigures.h"
#include "DataGen.h"

#include "data/Resources.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, double>> &figures()
{
    // Function-local statics exist before first use, so AfterRun and ReportFigure work even when
    // called during static initialisation of other files.
    static std::vector<std::pair<std::string, double>> list;
    return list;
}

std::map<std::string, double> &measured()
{
    // Keyed by the full benchmark name, options included.
    static std::map<std::string, double> times;
    return times;
}

std::vector<std::function<void()>> &afterRun()
{
    // Hooks run in the order they were registered, and that order across files follows the
    // unspecified order of static initialisation.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Shows the usual table and keeps the real time per iteration of every benchmark.
class TFigureReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Runs that failed, aggregates such as means, and runs with no iterations are left
            // out.
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            // Seconds become milliseconds per iteration: e.g. 6 s over 3 iterations gives 2000.
            measured()[run.benchmark_name()] = run.real_accumulated_time * 1000.0 / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// Reporting a name twice replaces its value and keeps its first position.
void ReportFigure(const std::string &name, double value)
{
    for (auto &f : figures()) {
        if (f.first == name) {
            f.second = value;
            return;
        }
    }
    figures().emplace_back(name, value);
}

double MeasuredMillis(const std::string &benchmarkName)
{
    // The full name carries the options after a '/': "BM_Open/min_time:2.000/real_time".
    for (const auto &[name, millis] : measured()) {
        // rfind(..., 0) == 0 tests for a prefix; the first match in name order wins.
        if (name == benchmarkName || name.rfind(benchmarkName + "/", 0) == 0)
            return millis;
    }
    return -1.0;
}

int AfterRun(std::function<void()> fn)
{
    afterRun().push_back(std::move(fn));
    // Returns a value so it can initialise a namespace-scope constant.
    return 0;
}

int main(int argc, char **argv)
{
    // Widgets need a platform, so offscreen is used unless one is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitHrmResources();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TFigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &hook : afterRun())
        hook();
    // The table goes out before the figures that follow it.
    std::fflush(stdout);
    for (const auto &[name, value] : figures())
        std::printf("%s: %.6g\n", name.c_str(), value);
    std::fflush(stdout);
    benchmark::Shutdown();
    // Runs while app still exists.
    ReleaseBenchDatabases();
    return 0;
}
