#include "simulator/analysis/first_passage.h"

#include <cmath>

#include "simulator/analysis/compensated_sum.h"
#include "simulator/analysis/machine_chain.h"
#include "simulator/analysis/priced_walk.h"

namespace enhance {
namespace {

// Once the chance of ending per unit has held still to this relative tolerance for this many
// units, the walk's window has settled into the chain's slowest mode: from then on every unit
// multiplies it by the same factor, and the walk may leap ahead by multiplying.
constexpr double kSettledTolerance = 1e-13;
constexpr int64_t kSettledSpan = 1024;
// The walk leaps only to this many units before the next quantile and walks the rest, so that
// the leap's answer is still the walk's.
constexpr int64_t kWalkBeforeAnswer = 1024;

struct Walk {
  PricedWalk<double> priced;
  CompensatedSum reached;  // the chance that the set has ended within c units
};

// Multiplies the whole window by `factor` per unit for `units` units (a multiple of the ring's
// layers, so that every layer keeps its place in it).
void leap(Walk& w, int64_t units, double factorPerUnit) {
  const double scale = std::pow(factorPerUnit, static_cast<double>(units));
  for (double& chance : w.priced.layers) chance *= scale;
  const double unfinished = 1.0 - w.reached.value();
  w.reached = {};
  w.reached.add(1.0);
  w.reached.add(-unfinished * scale);
}

template <typename Price>
ChanceQuantiles firstPassageQuantiles(const Machine& machine, int32_t start, int32_t target,
                                      int64_t limitPrice, Price price) {
  Walk w{};
  const WalkStart how = startPricedWalk(w.priced, machine, start, target, price,
                                        [](const ChainStep& step) { return step.chance; });
  ChanceQuantiles result;
  for (int64_t& at : result.at) at = how == WalkStart::kNeverReached ? kBeyondLimit : kNotWalked;
  if (how != WalkStart::kWalking) return result;
  for (int64_t& at : result.at) at = kBeyondLimit;
  const int64_t unit = w.priced.unit;
  const int64_t limit = limitPrice / unit;
  int32_t found = 0;
  // A set may end at no price at all, through steps that cost nothing.
  w.reached.add(pricedWalkLayer(w.priced, 0)[w.priced.chain.reached]);
  while (found < kChanceCount && w.reached.value() >= kChances[found]) result.at[found++] = 0;
  SettlingHazard<double> watch{kSettledTolerance, kSettledSpan};
  for (int64_t c = 1; c <= limit && found < kChanceCount; ++c) {
    const double unfinishedBefore = 1.0 - w.reached.value();
    const double ending = walkOneUnit(w.priced, c);
    w.reached.add(ending);
    while (found < kChanceCount && w.reached.value() >= kChances[found])
      result.at[found++] = c * unit;
    if (found == kChanceCount) break;

    // The chance of ending at this unit given not ended before it.
    if (!watch.settledAt(ending / unfinishedBefore, c)) continue;
    // Units until the unfinished chance falls to 1 - q, at the settled rate.
    const double unfinished = 1.0 - w.reached.value();
    const double units = std::log((1.0 - kChances[found]) / unfinished) / std::log1p(-watch.hazard);
    const double leapUnits = std::fmin(units, static_cast<double>(limit - c)) - kWalkBeforeAnswer;
    const int64_t layers = w.priced.layerCount;
    if (leapUnits < static_cast<double>(layers)) continue;
    const int64_t wholeLayers = static_cast<int64_t>(leapUnits) / layers * layers;
    leap(w, wholeLayers, 1.0 - watch.hazard);
    c += wholeLayers;
    watch.since = c;
  }
  return result;
}

}  // namespace

ChanceQuantiles attemptsForChances(const Machine& machine, int32_t start, int32_t target) {
  return firstPassageQuantiles(machine, start, target, kAttemptsLimit,
                               [](const ChainStep&) { return 1; });
}

ChanceQuantiles cokeBudgetsForChances(const Machine& machine, int32_t start, int32_t target) {
  return firstPassageQuantiles(machine, start, target, kCokeLimit,
                               [](const ChainStep& s) { return s.coke; });
}

}  // namespace enhance
