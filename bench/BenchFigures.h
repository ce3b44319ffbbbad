#pragma once

#include <functional>
#include <string>

// Figures of one run of hrm-bench. After Google Benchmark's own table the program prints every
// figure on a line of its own, "<figure>: <value>", in the order they were reported; ratios are
// named "..._ratio" so that a script can read them.

// Reports a figure of this run.
void ReportFigure(const std::string &name, double value);

// The real time of one iteration of a benchmark that ran in this run, in milliseconds (the
// mean over its iterations); a negative value when it did not run (filtered out). The name is
// the one given to BENCHMARK, without the options Google Benchmark appends ("/real_time").
double MeasuredMillis(const std::string &benchmarkName);

// Runs fn after all benchmarks of the run finished, before the figures are printed; that is
// where ratios between benchmarks of the same run are reported. Returns 0 so that it can
// initialise a static: static const int reg = AfterRun([] { ... });
int AfterRun(std::function<void()> fn);
