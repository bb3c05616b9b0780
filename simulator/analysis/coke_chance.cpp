#include "simulator/analysis/coke_chance.h"

#include <cmath>

#include "simulator/analysis/machine_chain.h"

namespace enhance {
namespace {

// The chance is walked one unit of coke at a time, in long double, until either the budget is
// reached or the walk has settled into the chain's slowest mode. From then on the chance of
// ending at each unit, given not ended before, holds at one value h (one minus the dominant
// eigenvalue), and the chance still unfinished after C units is U(c) (1 - h)^(C - c).
//
// The walk counts as settled when h has held to within kSettledTolerance of itself for
// kSettledSpan units; the tail's error is then at most U(c) times h's relative error. Every
// start and target settles within about 5000 units (a millisecond), or is all but over before.
// A walk whose unfinished chance falls below kNegligible stops there: nothing beyond it shows.
// Against a walk that takes every unit (10^8 of them for +0 to +16) the answers agree to 2e-15.

// Units of the walk kept at once: more than the largest price, a power of two.
constexpr int64_t kLayers = 32;
static_assert(kLayers > largestCokePerAttempt());

constexpr long double kSettledTolerance = 1e-14L;
constexpr int64_t kSettledSpan = 2048;
constexpr long double kNegligible = 1e-17L;

struct PricedStep {
  int32_t from;
  int32_t price;
  long double chance;
};

struct CokeWalk {
  MachineChain chain;
  PricedStep steps[2 * kLevelCount];
  // layer[c % kLayers][s]: the chance of arriving at state s having spent exactly c units; the
  // kReached entry is the chance of ending at exactly c.
  long double layer[kLayers][kChainStates];
  long double reached;
  long double unfinished;
};

// Unit c's layer, from the layers a price back (zero before the walk's start).
long double walkOneUnit(CokeWalk& w, int64_t c) {
  long double* now = w.layer[c & (kLayers - 1)];
  for (int32_t state = 0; state < kChainStates; ++state) {
    long double sum = 0.0L;
    for (int32_t i = w.chain.firstInto[state]; i < w.chain.firstInto[state + 1]; ++i)
      sum += w.layer[(c - w.steps[i].price) & (kLayers - 1)][w.steps[i].from] * w.steps[i].chance;
    now[state] = sum;
  }
  return now[kReached];
}

}  // namespace

void chancesWithinCoke(int32_t start, int32_t target, const int64_t* budgets, double* chances,
                       int32_t count) {
  int32_t next = 0;
  for (; next < count && budgets[next] <= 0; ++next) chances[next] = 0.0;
  if (next == count) return;
  CokeWalk w{};
  w.chain = chainFor(target);
  for (int32_t i = 0; i < w.chain.stepCount; ++i)
    w.steps[i] = {w.chain.steps[i].from, w.chain.steps[i].coke, exactChance(w.chain.steps[i])};
  w.layer[0][start] = 1.0L;
  w.unfinished = 1.0L;

  long double settledHazard = 0.0L;
  int64_t settledSince = 0;
  for (int64_t c = 1;; ++c) {
    const long double ending = walkOneUnit(w, c);
    const long double hazard = ending / w.unfinished;
    w.reached += ending;
    w.unfinished -= ending;
    for (; next < count && budgets[next] == c; ++next)
      chances[next] = static_cast<double>(w.reached);
    if (next == count) return;
    if (w.unfinished <= kNegligible) break;
    if (!(hazard > 0.0L) || std::fabs(hazard - settledHazard) > kSettledTolerance * hazard) {
      settledHazard = hazard;
      settledSince = c;
      continue;
    }
    if (c - settledSince < kSettledSpan) continue;
    for (; next < count; ++next) {
      const long double units = static_cast<long double>(budgets[next] - c);
      const long double tail = -std::expm1(units * std::log1p(-settledHazard));
      chances[next] = static_cast<double>(w.reached + w.unfinished * tail);
    }
    return;
  }
  for (; next < count; ++next) chances[next] = static_cast<double>(w.reached);
}

double chanceWithinCoke(int32_t start, int32_t target, int64_t coke) {
  double chance = 0.0;
  chancesWithinCoke(start, target, &coke, &chance, 1);
  return chance;
}

}  // namespace enhance
