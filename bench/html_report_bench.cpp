// What a report adds to a pass: the whole page, written to /dev/null, for tallies with about a
// hundred thousand distinct values and a chance curve to ten million attempts, with the exact
// chances the curve is drawn through.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "simulator/html_report.h"
#include "tests/support/report_samples.h"

namespace enhance {
namespace {

void BM_HtmlReport(benchmark::State& state) {
  auto sample = testing::sampleReport(1.5e8, 100000000);
  // Coke spread so wide that nearly every value up to the tally's end occurs.
  testing::fillCoke(*sample->coke, 100000000, 12000.0);
  testing::fillChanceCurve(sample->figures, 12, 1.67e6);
  FILE* out = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (!writeHtmlReport(out, sample->figures)) state.SkipWithError("write failed");
  }
  std::fclose(out);
  state.counters["distinct_values"] = sample->coke->distinctCount;
  state.counters["curve_end"] = static_cast<double>(sample->figures.curveEnd);
}
BENCHMARK(BM_HtmlReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
