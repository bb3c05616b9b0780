// The chance of ending at each price: the chain walked one unit of price (an attempt, or one
// coke) at a time, a ring of layers keeping the units a step's price may reach back to. The
// walks of the attempt and coke quantiles and of the chance within a coke budget are this one,
// in double or in long double.
#pragma once

#include <cmath>
#include <cstdint>

#include "simulator/analysis/machine_chain.h"

namespace enhance {

// Units of the walk kept at once: more than the largest price, a power of two.
inline constexpr int64_t kPricedWalkLayers = 32;
static_assert(kPricedWalkLayers > largestCokePerAttempt());

// One step of the chain in the walk's inner loop: the layer it reads is `price` units back.
template <typename Real>
struct PricedStep {
  int32_t from;
  int32_t price;
  Real chance;
};

template <typename Real>
struct PricedWalk {
  MachineChain chain;
  PricedStep<Real> steps[2 * kLevelCount];
  // layer[c % kPricedWalkLayers][s]: the chance that a set arrives at state s having spent
  // exactly c units. The kReached entry is the chance that the set ends at exactly c units.
  Real layer[kPricedWalkLayers][kChainStates];
};

template <typename Real>
Real (&pricedWalkLayer(PricedWalk<Real>& w, int64_t c))[kChainStates] {
  return w.layer[c & (kPricedWalkLayers - 1)];
}

// A walk from `start` (unit 0) towards `target`, each step priced and its chance taken as the
// callers say.
template <typename Real, typename Price, typename Chance>
void startPricedWalk(PricedWalk<Real>& w, int32_t start, int32_t target, Price price,
                     Chance chance) {
  for (auto& layer : w.layer)
    for (Real& entry : layer) entry = Real{0};
  w.chain = chainFor(target);
  for (int32_t i = 0; i < w.chain.stepCount; ++i)
    w.steps[i] = {w.chain.steps[i].from, price(w.chain.steps[i]), chance(w.chain.steps[i])};
  w.layer[0][start] = Real{1};
}

// Pulls unit c's layer from the layers a price back (zero before the walk's start); returns the
// chance of ending at exactly c.
template <typename Real>
Real walkOneUnit(PricedWalk<Real>& w, int64_t c) {
  Real* now = pricedWalkLayer(w, c);
  for (int32_t state = 0; state < kChainStates; ++state) {
    Real sum = Real{0};
    for (int32_t i = w.chain.firstInto[state]; i < w.chain.firstInto[state + 1]; ++i)
      sum += pricedWalkLayer(w, c - w.steps[i].price)[w.steps[i].from] * w.steps[i].chance;
    now[state] = sum;
  }
  return now[kReached];
}

// Watches the chance of ending at each unit given not ended before (the hazard): once it has
// held still to a relative tolerance for a span of units, the walk has settled into the chain's
// slowest mode, and from then on every unit multiplies what is left by the same factor.
template <typename Real>
struct SettlingHazard {
  Real tolerance;
  int64_t span;
  Real hazard = Real{0};
  int64_t since = 0;

  // Whether the walk has settled by unit c, whose hazard is h.
  bool settledAt(Real h, int64_t c) {
    if (!(h > Real{0}) || std::fabs(h - hazard) > tolerance * h) {
      hazard = h;
      since = c;
      return false;
    }
    return c - since >= span;
  }
};

}  // namespace enhance
