// The chance of ending at each price: the chain walked one unit of price (an attempt, or some
// coke) at a time, a ring of layers keeping the units a step's price may reach back to. The
// walks of the attempt and coke quantiles and of the chance within a coke budget are this one,
// in double or in long double. Levels whose attempts cost nothing are passed within the unit
// that reaches them: what arrives there moves on at once to where the free attempts lead out,
// by chances solved once at the start.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulator/analysis/chain_elimination.h"
#include "simulator/analysis/machine_chain.h"

namespace enhance {

// The fewest layers a ring has (a power of two); and the most: a machine whose prices, in
// units of their greatest common divisor, reach this far apart is not walked (the ring would
// take megabytes and the walk hours).
inline constexpr int64_t kMinPricedWalkLayers = 32;
inline constexpr int64_t kMaxPricedWalkLayers = 4096;

// Whether a walk could start, and if not why.
enum class WalkStart {
  kWalking,
  kNeverReached,    // the target cannot be reached from the start: every chance is 0
  kFreeStep,        // a level's attempts cost nothing and something, both: the price is not the level's
  kPricesTooApart,  // the largest price is more than kMaxPricedWalkLayers units
};

// One step of the chain in the walk's inner loop: the layer it reads is `price` units back.
template <typename Real>
struct PricedStep {
  int32_t from;
  int32_t price;  // in units
  Real chance;
};

template <typename Real>
struct PricedWalk {
  MachineChain chain;
  int64_t unit;        // the price one unit stands for: the prices' greatest common divisor
  int64_t layerCount;  // a power of two above the largest price in units
  PricedStep<Real> steps[kMaxChainSteps];  // a free state's own steps: chance 0
  // The states whose every step costs nothing, and where what arrives at each of them leaves
  // the free states: exits[k][s], the chance to leave free state k into state s.
  int32_t freeCount;
  int32_t freeStates[kChainStates];
  Real exits[kChainStates][kChainStates];
  // Layer c % layerCount, entry s: the chance that a set arrives at state s having spent
  // exactly c units. The `reached` entry is the chance that the set ends at exactly c units.
  std::vector<Real> layers;
};

template <typename Real>
Real* pricedWalkLayer(PricedWalk<Real>& w, int64_t c) {
  return &w.layers[static_cast<std::size_t>((c & (w.layerCount - 1)) * kChainStates)];
}

namespace priced_walk_detail {

inline int64_t greatestCommonDivisor(int64_t a, int64_t b) {
  while (b != 0) {
    const int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// The chance that what arrives at each free state leaves the free states into each other state:
// the absorption chances of the chain watched only while it is on free states. A set can reach
// the target from every state it visits, so it surely leaves them.
template <typename Real>
void solveFreeExits(PricedWalk<Real>& w, const bool* isFree) {
  int32_t indexOf[kChainStates];
  w.freeCount = 0;
  for (int32_t s = 0; s <= w.chain.reached; ++s)
    if (isFree[s]) {
      indexOf[s] = w.freeCount;
      w.freeStates[w.freeCount++] = s;
    }
  if (w.freeCount == 0) return;
  TransientChain free(w.freeCount);
  long double out[kTransientStates][kChainStates] = {};
  for (int32_t i = 0; i < w.chain.stepCount; ++i) {
    const ChainStep& step = w.chain.steps[i];
    if (!isFree[step.from]) continue;
    const int32_t k = indexOf[step.from];
    if (isFree[step.to]) {
      free.add(k, indexOf[step.to], step.exact);
    } else {
      out[k][step.to] += step.exact;
      free.exit[k] += step.exact;
    }
  }
  const EliminatedChain eliminated = eliminate(free);
  for (int32_t s = 0; s <= w.chain.reached; ++s) {
    long double b[kTransientStates];
    long double x[kTransientStates];
    for (int32_t k = 0; k < w.freeCount; ++k) b[k] = out[k][s];
    solveNonNegative(eliminated, b, x);
    for (int32_t k = 0; k < w.freeCount; ++k) w.exits[k][s] = static_cast<Real>(x[k]);
  }
}

}  // namespace priced_walk_detail

// Moves what stands on the free states of `layer` to where they lead out.
template <typename Real>
void settleFreeStates(PricedWalk<Real>& w, Real* layer) {
  for (int32_t k = 0; k < w.freeCount; ++k) {
    const int32_t f = w.freeStates[k];
    const Real mass = layer[f];
    if (mass == Real{0}) continue;
    layer[f] = Real{0};
    for (int32_t s = 0; s <= w.chain.reached; ++s) layer[s] += mass * w.exits[k][s];
  }
}

// A walk on `machine` from `start` (unit 0) towards `target`, each step priced and its chance
// taken as the callers say. Only the steps a set from `start` can take count for the unit. A set
// may end at unit 0, through free steps alone: pricedWalkLayer(w, 0)[w.chain.reached].
template <typename Real, typename Price, typename Chance>
WalkStart startPricedWalk(PricedWalk<Real>& w, const Machine& machine, int32_t start,
                          int32_t target, Price price, Chance chance) {
  w.chain = chainFor(machine, target);
  if (!w.chain.reachable[start]) return WalkStart::kNeverReached;
  bool visited[kChainStates];
  visitedFrom(w.chain, start, visited);
  int64_t unit = 0;
  int64_t largest = 0;
  bool freeStep[kChainStates] = {};
  bool pricedStep[kChainStates] = {};
  for (int32_t i = 0; i < w.chain.stepCount; ++i) {
    const int32_t from = w.chain.steps[i].from;
    if (!visited[from]) continue;
    const int64_t p = price(w.chain.steps[i]);
    (p == 0 ? freeStep : pricedStep)[from] = true;
    if (p == 0) continue;
    unit = priced_walk_detail::greatestCommonDivisor(p, unit);
    largest = p > largest ? p : largest;
  }
  for (int32_t s = 0; s <= w.chain.reached; ++s)
    if (freeStep[s] && pricedStep[s]) return WalkStart::kFreeStep;
  if (unit == 0) unit = 1;  // every step free: all ends at the start
  if (largest / unit >= kMaxPricedWalkLayers) return WalkStart::kPricesTooApart;
  w.unit = unit;
  w.layerCount = kMinPricedWalkLayers;
  while (w.layerCount <= largest / unit) w.layerCount *= 2;
  for (int32_t i = 0; i < w.chain.stepCount; ++i) {
    const int64_t p = price(w.chain.steps[i]);
    // A free step is taken through the exits, never read back from the unit being written.
    w.steps[i] = {w.chain.steps[i].from, p == 0 ? 1 : static_cast<int32_t>(p / unit),
                  p == 0 ? Real{0} : static_cast<Real>(chance(w.chain.steps[i]))};
  }
  priced_walk_detail::solveFreeExits(w, freeStep);
  w.layers.assign(static_cast<std::size_t>(w.layerCount * kChainStates), Real{0});
  w.layers[static_cast<std::size_t>(start)] = Real{1};
  settleFreeStates(w, w.layers.data());
  return WalkStart::kWalking;
}

// Pulls unit c's layer from the layers a price back (zero before the walk's start); returns the
// chance of ending at exactly c.
template <typename Real>
Real walkOneUnit(PricedWalk<Real>& w, int64_t c) {
  Real* now = pricedWalkLayer(w, c);
  for (int32_t state = 0; state <= w.chain.reached; ++state) {
    Real sum = Real{0};
    for (int32_t i = w.chain.firstInto[state]; i < w.chain.firstInto[state + 1]; ++i)
      sum += pricedWalkLayer(w, c - w.steps[i].price)[w.steps[i].from] * w.steps[i].chance;
    now[state] = sum;
  }
  settleFreeStates(w, now);
  return now[w.chain.reached];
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
