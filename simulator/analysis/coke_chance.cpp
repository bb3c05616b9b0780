#include "simulator/analysis/coke_chance.h"

#include <cmath>

#include "simulator/analysis/machine_chain.h"
#include "simulator/analysis/priced_walk.h"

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

constexpr long double kSettledTolerance = 1e-14L;
constexpr int64_t kSettledSpan = 2048;
constexpr long double kNegligible = 1e-17L;

}  // namespace

void chancesWithinCoke(const Machine& machine, int32_t start, int32_t target,
                       const int64_t* budgets, double* chances, int32_t count) {
  PricedWalk<long double> w;
  const WalkStart how = startPricedWalk(
      w, machine, start, target, [](const ChainStep& step) { return step.coke; }, exactChance);
  if (how != WalkStart::kWalking) {
    const double none = how == WalkStart::kNeverReached ? 0.0 : std::nan("");
    for (int32_t i = 0; i < count; ++i) chances[i] = budgets[i] <= 0 ? 0.0 : none;
    return;
  }
  // A budget buys the whole units it holds.
  const auto unitsOf = [&w](int64_t budget) { return budget / w.unit; };
  // A set may end before any coke is spent, through attempts that cost none.
  long double reached = pricedWalkLayer(w, 0)[w.chain.reached];
  long double unfinished = 1.0L - reached;
  int32_t next = 0;
  for (; next < count && unitsOf(budgets[next]) <= 0; ++next)
    chances[next] = budgets[next] < 0 ? 0.0 : static_cast<double>(reached);
  if (next == count) return;

  SettlingHazard<long double> watch{kSettledTolerance, kSettledSpan};
  for (int64_t c = 1;; ++c) {
    const long double ending = walkOneUnit(w, c);
    const long double hazard = ending / unfinished;
    reached += ending;
    unfinished -= ending;
    for (; next < count && unitsOf(budgets[next]) == c; ++next)
      chances[next] = static_cast<double>(reached);
    if (next == count) return;
    if (unfinished <= kNegligible) break;
    if (!watch.settledAt(hazard, c)) continue;
    for (; next < count; ++next) {
      const long double units = static_cast<long double>(unitsOf(budgets[next]) - c);
      const long double tail = -std::expm1(units * std::log1p(-watch.hazard));
      chances[next] = static_cast<double>(reached + unfinished * tail);
    }
    return;
  }
  for (; next < count; ++next) chances[next] = static_cast<double>(reached);
}

double chanceWithinCoke(const Machine& machine, int32_t start, int32_t target, int64_t coke) {
  double chance = 0.0;
  chancesWithinCoke(machine, start, target, &coke, &chance, 1);
  return chance;
}

}  // namespace enhance
