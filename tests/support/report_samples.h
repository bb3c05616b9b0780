// Report figures with known shapes for the report's tests and benchmark: tallies filled from a
// distribution's quantiles (any number of sets, the same shape) and a smooth chance curve.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "simulator/engine/consumption_tally.h"
#include "simulator/report/chance_chart.h"
#include "simulator/report/report_figures.h"

namespace enhance::testing {

// Adds `count` sets of `value` at once, as that many calls of addToTally would.
inline void addCount(ConsumptionTally& tally, int32_t value, int64_t count) {
  if (count > 0) addSetsToTally(tally, value, count);
}

// `sets` sets spread as the distribution whose cumulative chance at a value `cdf` gives: value v
// gets the sets whose midpoint share (i + 0.5) / sets falls in (cdf(v - 1), cdf(v)]. The rest
// beyond `last` goes to `last`.
inline void fillFromDistribution(ConsumptionTally& tally, int64_t sets, int32_t first, int32_t last,
                                 const std::function<double(int32_t)>& cdf) {
  int64_t done = 0;
  for (int32_t value = first; value <= last && done < sets; ++value) {
    const double upTo = value == last ? 2.0 : cdf(value);
    // Sets i with (i + 0.5) / sets <= upTo.
    const int64_t through = std::min<int64_t>(
        sets, static_cast<int64_t>(std::floor(upTo * static_cast<double>(sets) + 0.5)));
    if (through > done) addCount(tally, value, through - done);
    done = std::max(done, through);
  }
}

// Coke of a long tail: 80 plus a gamma(2, scale) amount; pieces: 1 plus a geometric number.
inline void fillCoke(ConsumptionTally& tally, int64_t sets, double scale) {
  resetCokeTally(tally);
  fillFromDistribution(tally, sets, 80, kMaxValuePerSet, [scale](int32_t v) {
    const double x = (v - 79) / scale;
    return 1.0 - std::exp(-x) * (1.0 + x);
  });
}
inline void fillEquipment(ConsumptionTally& tally, int64_t sets) {
  resetEquipmentTally(tally);
  fillFromDistribution(tally, sets, 1, kMaxValuePerSet,
                       [](int32_t v) { return 1.0 - std::pow(0.65, v); });
}

struct SampleReport {
  std::unique_ptr<ConsumptionTally> coke = std::make_unique<ConsumptionTally>();
  std::unique_ptr<ConsumptionTally> equipment = std::make_unique<ConsumptionTally>();
  ReportFigures figures{};
};

// The chance of reaching the target within n attempts: none before `fewest`, then rising as
// 1 - exp(-(n - fewest + 1) / scale), listed to 1.3 times the 99% point.
inline void fillChanceCurve(ReportFigures& f, int32_t fewest, double scale) {
  const auto chance = [&](int64_t n) {
    return n < fewest ? 0.0 : 1.0 - std::exp(-static_cast<double>(n - fewest + 1) / scale);
  };
  f.curveEnd = static_cast<int64_t>(1.3 * (fewest + scale * std::log(100.0)));
  f.exactChance = chance(f.attempts);
  for (int i = 0; i < kReportChanceCount; ++i) {
    // The first n whose chance reaches the percentage: 1 - exp(-k / scale) >= q.
    const double wanted = kReportChancePercents[i] / 100.0;
    int64_t n = fewest - 1 + static_cast<int64_t>(std::ceil(-scale * std::log1p(-wanted)));
    while (n > fewest && chance(n - 1) >= wanted) --n;
    while (chance(n) < wanted) ++n;
    f.attemptsFor[i] = n <= f.curveEnd ? n : kBeyondLimit;
  }
  f.chanceCurve.clear();
  for (const int64_t n : chanceCurveAttempts(f)) f.chanceCurve.push_back(chance(n));
}

// A pass of `sets` sets with `successes` successful ones, coke and pieces counted.
inline std::unique_ptr<SampleReport> sampleReport(double sets, int64_t successes) {
  auto sample = std::make_unique<SampleReport>();
  ReportFigures& f = sample->figures;
  f.start = 0;
  f.target = 12;
  f.attempts = 1000;
  fillChanceCurve(f, 12, 900.0);
  f.simulated = true;
  f.sets = sets;
  f.seed = 1234567;
  f.successfulSets = static_cast<double>(successes);
  f.rate = f.successfulSets / sets;
  // Wilson's interval at 95%.
  const double z = 1.959963984540054;
  const double centre = (f.rate + z * z / (2 * sets)) / (1 + z * z / sets);
  const double half =
      z / (1 + z * z / sets) * std::sqrt(f.rate * (1 - f.rate) / sets + z * z / (4 * sets * sets));
  f.rateLow = centre - half;
  f.rateHigh = centre + half;
  f.cokeMean = 80 + 2 * 700.0;
  f.cokeSd = std::sqrt(2.0) * 700.0;
  f.equipmentMean = 1 / 0.35;
  f.equipmentSd = std::sqrt(0.65) / 0.35;
  f.cokeBudgetFor[0] = 1250;
  f.cokeBudgetFor[1] = 4100;
  f.cokeBudgetFor[2] = kBeyondLimit;
  fillCoke(*sample->coke, successes, 700.0);
  fillEquipment(*sample->equipment, successes);
  f.coke = sample->coke.get();
  f.equipment = sample->equipment.get();
  return sample;
}

}  // namespace enhance::testing
