// What a report adds to a pass: the whole page, written to /dev/null, for tallies with about a
// hundred thousand distinct values and a chance curve to ten million attempts, with the exact
// chances the curve is drawn through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "simulator/analysis/exact_report.h"
#include "simulator/engine/engine.h"
#include "simulator/pass/pass_planning.h"
#include "simulator/report/gather_figures.h"
#include "simulator/report/html_report.h"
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

// What --report adds to a real pass of +0 to +16 (10000 attempts, 2000 sets, both tallies): the
// page's figures from the pass and the exact analysis the report prints anyway, the curve's exact
// chances among them, and the page.
void BM_ReportOfAPass(benchmark::State& state) {
  const SimulationParameters p{0, 16, 10000, 2000, 1, 1};
  const auto results = std::make_unique<PassResults>();
  const auto scratch = std::make_unique<PassScratch>();
  resetPassResults(*results);
  const auto g = std::make_unique<RandomGenerator>();
  seedWithInteger(*g, 20261213);
  runSimulation(*g, kDesignMachine, p, planPass(kDesignMachine, p, 1), *results, *scratch);
  const ExactReport exact = exactReport(kDesignMachine, p, {true, 3000000}, {true, 20});
  const SimulationReport simulation{20261213, *results};
  FILE* out = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    if (!writeHtmlReport(out, reportFigures(p, exact, &simulation)))
      state.SkipWithError("write failed");
  }
  std::fclose(out);
}
BENCHMARK(BM_ReportOfAPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enhance
