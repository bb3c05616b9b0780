// The chance of ending at each price: the chain walked one unit of price (an attempt, or some
// coke) at a time, a ring of layers keeping the units a step's price may reach back to. The
// walks of the attempt and coke quantiles and of the chance within a coke budget are this one,
// in double or in long double. Levels whose attempts cost nothing are passed within the unit
// that reaches them: what arrives there moves on at once to where the free attempts lead out,
// by chances solved once at the start.
//
// Everything is sized by the chain, which a machine with counters makes up to some 2,000 states
// long: the ring is refused rather than let grow past kMaxPricedWalkEntries.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "simulator/analysis/chain_elimination.h"
#include "simulator/analysis/machine_chain.h"

namespace enhance {

// The fewest layers a ring has (a power of two); and the most: a machine whose prices, in
// units of their greatest common divisor, reach this far apart is not walked (the ring would
// take megabytes and the walk hours).
inline constexpr int64_t kMinPricedWalkLayers = 32;
inline constexpr int64_t kMaxPricedWalkLayers = 4096;
// The most entries (layers times the chain's states) a ring may hold: 32 MB in long double. Every
// machine without counters fits at kMaxPricedWalkLayers; one of 2,000 states fits at 1024.
inline constexpr int64_t kMaxPricedWalkEntries = int64_t{1} << 21;

// Whether a walk could start, and if not why.
enum class WalkStart {
  kWalking,
  kNeverReached,    // the target cannot be reached from the start: every chance is 0
  kFreeStep,        // a level's attempts cost nothing and something, both: the price is not the level's
  // the largest price is more than kMaxPricedWalkLayers units, or the ring would hold more than
  // kMaxPricedWalkEntries
  kPricesTooApart,
};

// One step of the chain in the walk's inner loop: the layer it reads is `price` units back.
template <typename Real>
struct PricedStep {
  int32_t from;
  int32_t price;  // in units
  Real chance;
};

// Where what arrives at a free state leaves the free states, and with what chance.
template <typename Real>
struct FreeExit {
  int32_t to;
  Real chance;
};

template <typename Real>
struct PricedWalk {
  MachineChain chain;
  int64_t unit;        // the price one unit stands for: the prices' greatest common divisor
  int64_t layerCount;  // a power of two above the largest price in units
  int64_t stride;      // entries a layer: the chain's states and `reached`
  std::vector<PricedStep<Real>> steps;  // chain.steps' order; a free state's own: chance 0
  // The states whose every step costs nothing, and where what arrives at each of them leaves
  // the free states: exits[firstExit[k]..firstExit[k + 1]) for free state k, by increasing
  // destination, only those of non-zero chance (a free level's counters would make a dense
  // table of free states by states megabytes long).
  int32_t freeCount;
  std::vector<int32_t> freeStates;
  std::vector<int32_t> firstExit;
  std::vector<FreeExit<Real>> exits;
  // Layer c % layerCount, entry s: the chance that a set arrives at state s having spent
  // exactly c units. The `reached` entry is the chance that the set ends at exactly c units.
  std::vector<Real> layers;
};

template <typename Real>
Real* pricedWalkLayer(PricedWalk<Real>& w, int64_t c) {
  return &w.layers[static_cast<std::size_t>((c & (w.layerCount - 1)) * w.stride)];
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
// the target from every state it visits, so it surely leaves them. One solve per state the free
// states step out into; free counter states are eliminated first, as in the chain.
template <typename Real>
void solveFreeExits(PricedWalk<Real>& w, const bool* isFree) {
  const auto slots = static_cast<std::size_t>(w.chain.reached) + 1;
  std::vector<int32_t> indexOf(slots, -1);
  w.freeCount = 0;
  w.freeStates.clear();
  int32_t freeLevels = 0;
  for (int32_t s = 0; s <= w.chain.reached; ++s)
    if (isFree[s]) {
      indexOf[static_cast<std::size_t>(s)] = w.freeCount++;
      w.freeStates.push_back(s);
      if (s < w.chain.levels) ++freeLevels;
    }
  w.firstExit.assign(static_cast<std::size_t>(w.freeCount) + 1, 0);
  w.exits.clear();
  if (w.freeCount == 0) return;
  TransientChain free(w.freeCount, freeLevels);
  // The steps out of the free states, with their free state's index, by destination as the
  // chain's steps are.
  std::vector<TransientEntry> out;
  for (const ChainStep& step : w.chain.steps) {
    if (!isFree[step.from]) continue;
    const int32_t k = indexOf[static_cast<std::size_t>(step.from)];
    if (isFree[step.to]) {
      free.add(k, indexOf[static_cast<std::size_t>(step.to)], step.exact);
    } else {
      out.push_back({k, step.to, step.exact});
      free.exit[static_cast<std::size_t>(k)] += step.exact;
    }
  }
  const EliminatedChain eliminated = eliminate(free);
  // Solved once for each destination, kept by free state: gathered, then laid out by a counting
  // sort.
  const auto freeSize = static_cast<std::size_t>(w.freeCount);
  std::vector<long double> b(freeSize);
  std::vector<long double> x(freeSize);
  std::vector<FreeExit<Real>> byDestination;
  std::vector<int32_t> sourceOf;
  for (std::size_t i = 0; i < out.size();) {
    const int32_t s = out[i].to;
    std::fill(b.begin(), b.end(), 0.0L);
    for (; i < out.size() && out[i].to == s; ++i)
      b[static_cast<std::size_t>(out[i].from)] += out[i].chance;
    solveNonNegative(eliminated, b.data(), x.data());
    for (int32_t k = 0; k < w.freeCount; ++k) {
      const Real chance = static_cast<Real>(x[static_cast<std::size_t>(k)]);
      if (chance == Real{0}) continue;
      byDestination.push_back({s, chance});
      sourceOf.push_back(k);
      ++w.firstExit[static_cast<std::size_t>(k) + 1];
    }
  }
  for (std::size_t k = 1; k <= freeSize; ++k) w.firstExit[k] += w.firstExit[k - 1];
  w.exits.resize(byDestination.size());
  std::vector<int32_t> next(w.firstExit.begin(), w.firstExit.end() - 1);
  for (std::size_t i = 0; i < byDestination.size(); ++i)
    w.exits[static_cast<std::size_t>(next[static_cast<std::size_t>(sourceOf[i])]++)] =
        byDestination[i];
}

}  // namespace priced_walk_detail

// Moves what stands on the free states of `layer` to where they lead out.
template <typename Real>
void settleFreeStates(PricedWalk<Real>& w, Real* layer) {
  for (int32_t k = 0; k < w.freeCount; ++k) {
    const int32_t f = w.freeStates[static_cast<std::size_t>(k)];
    const Real mass = layer[f];
    if (mass == Real{0}) continue;
    layer[f] = Real{0};
    for (int32_t i = w.firstExit[static_cast<std::size_t>(k)];
         i < w.firstExit[static_cast<std::size_t>(k) + 1]; ++i) {
      const FreeExit<Real>& exit = w.exits[static_cast<std::size_t>(i)];
      layer[exit.to] += mass * exit.chance;
    }
  }
}

// A walk on `machine` from `start` (unit 0) towards `target`, each step priced and its chance
// taken as the callers say. Only the steps a set from `start` can take count for the unit. A set
// may end at unit 0, through free steps alone: pricedWalkLayer(w, 0)[w.chain.reached].
template <typename Real, typename Price, typename Chance>
WalkStart startPricedWalk(PricedWalk<Real>& w, const Machine& machine, int32_t start,
                          int32_t target, Price price, Chance chance) {
  w.chain = chainFor(machine, target);
  if (!w.chain.reachable[static_cast<std::size_t>(start)]) return WalkStart::kNeverReached;
  const auto slots = static_cast<std::size_t>(w.chain.reached) + 1;
  const std::unique_ptr<bool[]> visited = std::make_unique<bool[]>(slots);
  visitedFrom(w.chain, start, visited.get());
  int64_t unit = 0;
  int64_t largest = 0;
  const std::unique_ptr<bool[]> freeStep = std::make_unique<bool[]>(slots);
  const std::unique_ptr<bool[]> pricedStep = std::make_unique<bool[]>(slots);
  for (const ChainStep& step : w.chain.steps) {
    if (!visited[static_cast<std::size_t>(step.from)]) continue;
    const int64_t p = price(step);
    (p == 0 ? freeStep : pricedStep)[static_cast<std::size_t>(step.from)] = true;
    if (p == 0) continue;
    unit = priced_walk_detail::greatestCommonDivisor(p, unit);
    largest = p > largest ? p : largest;
  }
  for (std::size_t s = 0; s < slots; ++s)
    if (freeStep[s] && pricedStep[s]) return WalkStart::kFreeStep;
  if (unit == 0) unit = 1;  // every step free: all ends at the start
  if (largest / unit >= kMaxPricedWalkLayers) return WalkStart::kPricesTooApart;
  w.unit = unit;
  w.layerCount = kMinPricedWalkLayers;
  while (w.layerCount <= largest / unit) w.layerCount *= 2;
  w.stride = static_cast<int64_t>(slots);
  if (w.layerCount * w.stride > kMaxPricedWalkEntries) return WalkStart::kPricesTooApart;
  w.steps.resize(w.chain.steps.size());
  for (std::size_t i = 0; i < w.chain.steps.size(); ++i) {
    const ChainStep& step = w.chain.steps[i];
    const int64_t p = price(step);
    // A free step is taken through the exits, never read back from the unit being written.
    w.steps[i] = {step.from, p == 0 ? 1 : static_cast<int32_t>(p / unit),
                  p == 0 ? Real{0} : static_cast<Real>(chance(step))};
  }
  priced_walk_detail::solveFreeExits(w, freeStep.get());
  w.layers.assign(static_cast<std::size_t>(w.layerCount * w.stride), Real{0});
  w.layers[static_cast<std::size_t>(start)] = Real{1};
  settleFreeStates(w, w.layers.data());
  return WalkStart::kWalking;
}

// Pulls unit c's layer from the layers a price back (zero before the walk's start); returns the
// chance of ending at exactly c.
template <typename Real>
Real walkOneUnit(PricedWalk<Real>& w, int64_t c) {
  Real* now = pricedWalkLayer(w, c);
  const int32_t* firstInto = w.chain.firstInto.data();
  const PricedStep<Real>* steps = w.steps.data();
  for (int32_t state = 0; state <= w.chain.reached; ++state) {
    Real sum = Real{0};
    for (int32_t i = firstInto[state]; i < firstInto[state + 1]; ++i)
      sum += pricedWalkLayer(w, c - steps[i].price)[steps[i].from] * steps[i].chance;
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
