#include "simulator/analysis/priced_chance.h"

#include <cmath>

#include "simulator/analysis/priced_walk.h"

namespace enhance {
namespace {

// The chance is walked one unit at a time, in long double, until either the budget is reached
// or the walk has settled into the chain's slowest mode. From then on the chance of ending at
// each unit, given not ended before, holds at one value h (one minus the dominant eigenvalue),
// and the chance still unfinished after C units is U(c) (1 - h)^(C - c).
//
// The walk counts as settled when h has held to within kSettledTolerance of itself for
// kSettledSpan units. While h stays within a relative r of the value held, the tail
// 1 - (1 - h)^m moves by at most r h m (1 - h)^(m - 1) <= r / (e (1 - h)) whatever m, so the
// leap's answer is off by at most U(c) kSettledTolerance / (e (1 - h)): below 4e-15 for any h
// under a half (a larger h leaves less than kNegligible within a few dozen units). Every start
// and target of the design's machine settles within about 5000 units (a millisecond), or is all
// but over before. A walk whose unfinished chance falls below kNegligible stops there: nothing
// beyond it shows. A walk that never settles (a chain of period two, slowly absorbed) takes a
// unit's time for each unit up to the last budget. Against a walk that takes every unit (10^8
// of them for +0 to +16 over coke) the answers agree to 2e-15.

constexpr long double kSettledTolerance = 1e-14L;
constexpr int64_t kSettledSpan = 2048;
constexpr long double kNegligible = 1e-17L;

}  // namespace

void chancesWithinPrice(const Machine& machine, int32_t start, int32_t target, StepPrice price,
                        const int64_t* budgets, double* chances, int32_t count) {
  PricedWalk<long double> w;
  const WalkStart how = startPricedWalk(w, machine, start, target, price, exactChance);
  if (how != WalkStart::kWalking) {
    const double none = how == WalkStart::kNeverReached ? 0.0 : std::nan("");
    for (int32_t i = 0; i < count; ++i) chances[i] = budgets[i] <= 0 ? 0.0 : none;
    return;
  }
  // A budget buys the whole units it holds.
  const auto unitsOf = [&w](int64_t budget) { return budget / w.unit; };
  // A set may end before anything is spent, through attempts that cost nothing.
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

}  // namespace enhance
