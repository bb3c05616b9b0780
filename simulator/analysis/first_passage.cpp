#include "simulator/analysis/first_passage.h"

#include <cmath>

#include "simulator/analysis/compensated_sum.h"
#include "simulator/analysis/machine_chain.h"

namespace enhance {
namespace {

// Units of the walk kept at once: more than the largest price, a power of two.
constexpr int64_t kLayers = 32;
static_assert(kLayers > largestCokePerAttempt());

// Once the chance of ending per unit has held still to this relative tolerance for this many
// units, the walk's window has settled into the chain's slowest mode: from then on every unit
// multiplies it by the same factor, and the walk may leap ahead by multiplying.
constexpr double kSettledTolerance = 1e-13;
constexpr int64_t kSettledSpan = 1024;
// The walk leaps only to this many units before the next quantile and walks the rest, so that
// the leap's answer is still the walk's.
constexpr int64_t kWalkBeforeAnswer = 1024;

// One step of the chain in the walk's inner loop: the layer it reads is `price` units back.
struct PricedStep {
  int32_t from;
  int32_t price;
  double chance;
};

struct Walk {
  MachineChain chain;
  PricedStep steps[2 * kLevelCount];
  // layer[c % kLayers][s]: the chance that a set arrives at state s having spent exactly c
  // units. The kReached entry is the chance that the set ends at exactly c units.
  double layer[kLayers][kChainStates];
  CompensatedSum reached;  // the chance that the set has ended within c units
};

// Pulls unit c's layer from the layers a price back.
void walkOneUnit(Walk& w, int64_t c) {
  double* now = w.layer[c & (kLayers - 1)];
  for (int32_t state = 0; state < kChainStates; ++state) {
    double sum = 0.0;
    // Before the walk's start a layer a price back is one not yet written: zero.
    for (int32_t i = w.chain.firstInto[state]; i < w.chain.firstInto[state + 1]; ++i)
      sum += w.layer[(c - w.steps[i].price) & (kLayers - 1)][w.steps[i].from] * w.steps[i].chance;
    now[state] = sum;
  }
  w.reached.add(now[kReached]);
}

// Multiplies the whole window by `factor` per unit for `units` units (a multiple of kLayers,
// so that every layer keeps its place in the ring).
void leap(Walk& w, int64_t units, double factorPerUnit) {
  const double scale = std::pow(factorPerUnit, static_cast<double>(units));
  for (auto& layer : w.layer)
    for (double& chance : layer) chance *= scale;
  const double unfinished = 1.0 - w.reached.value();
  w.reached = {};
  w.reached.add(1.0);
  w.reached.add(-unfinished * scale);
}

template <typename Price>
ChanceQuantiles firstPassageQuantiles(int32_t start, int32_t target, int64_t limit, Price price) {
  Walk w{};
  w.chain = chainFor(target);
  for (int32_t i = 0; i < w.chain.stepCount; ++i)
    w.steps[i] = {w.chain.steps[i].from, price(w.chain.steps[i]), w.chain.steps[i].chance};
  w.layer[0][start] = 1.0;

  ChanceQuantiles result;
  for (int64_t& at : result.at) at = kBeyondLimit;
  int32_t found = 0;
  double settledHazard = 0.0;
  int64_t settledSince = 0;
  for (int64_t c = 1; c <= limit && found < kChanceCount; ++c) {
    const double unfinishedBefore = 1.0 - w.reached.value();
    walkOneUnit(w, c);
    while (found < kChanceCount && w.reached.value() >= kChances[found]) result.at[found++] = c;
    if (found == kChanceCount) break;

    // The chance of ending at this unit given not ended before it.
    const double hazard = w.layer[c & (kLayers - 1)][kReached] / unfinishedBefore;
    if (!(hazard > 0.0) || std::fabs(hazard - settledHazard) > kSettledTolerance * hazard) {
      settledHazard = hazard;
      settledSince = c;
      continue;
    }
    if (c - settledSince < kSettledSpan) continue;
    // Units until the unfinished chance falls to 1 - q, at the settled rate.
    const double unfinished = 1.0 - w.reached.value();
    const double units =
        std::log((1.0 - kChances[found]) / unfinished) / std::log1p(-settledHazard);
    const double leapUnits = std::fmin(units, static_cast<double>(limit - c)) - kWalkBeforeAnswer;
    if (leapUnits < kLayers) continue;
    const int64_t wholeLayers = static_cast<int64_t>(leapUnits) / kLayers * kLayers;
    leap(w, wholeLayers, 1.0 - settledHazard);
    c += wholeLayers;
    settledSince = c;
  }
  return result;
}

}  // namespace

ChanceQuantiles attemptsForChances(int32_t start, int32_t target) {
  return firstPassageQuantiles(start, target, kAttemptsLimit, [](const ChainStep&) { return 1; });
}

ChanceQuantiles cokeBudgetsForChances(int32_t start, int32_t target) {
  return firstPassageQuantiles(start, target, kCokeLimit,
                               [](const ChainStep& s) { return s.coke; });
}

}  // namespace enhance
