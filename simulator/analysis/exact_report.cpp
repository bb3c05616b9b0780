#include "simulator/analysis/exact_report.h"

#include "simulator/rules/attempt_outcomes.h"

#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace enhance {

PricesAsked noPricesAsked() {
  PricesAsked asked{};
  for (int64_t& price : asked.prices.pieceAt) price = kNotForSale;
  return asked;
}

bool bothAnswered(const ChanceWithinBoth& both) {
  return both.status == BothStatus::kExact;
}

namespace {

BothTable bothTable(const Machine& machine, int32_t start, int32_t target, int64_t coke,
                    int64_t pieces) {
  BothTable table{};
  const int64_t rows = std::min<int64_t>(pieces, kBothTableRows);
  int64_t budgets[kBothTableRows];
  for (int64_t i = 1; i <= rows; ++i)
    // ceil(i * pieces / rows): evenly spread, the last the player's.
    budgets[i - 1] = static_cast<int64_t>((static_cast<__int128>(i) * pieces + rows - 1) / rows);
  double chances[kBothTableRows];
  if (chancesWithinBoth(machine, start, target, coke, budgets, static_cast<int32_t>(rows),
                               chances) != BothStatus::kExact) {
    return table;
  }
  for (int64_t i = 0; i < rows; ++i) {
    table.pieces[table.count] = budgets[i];
    table.chance[table.count] = chances[i];
    ++table.count;
  }
  return table;
}

ProtectionTable protectionTable(const Machine& machine, int32_t start, int32_t target,
                                const Prices& prices) {
  ProtectionTable table{};
  const auto add = [&](int32_t from) {
    const CostMoments cost =
        costMoments(protectedFrom(machine, from), start, target, prices);
    table.protectFrom[table.count] = from;
    table.costMean[table.count] = cost.costMean;
    table.costSd[table.count] = cost.costSd;
    if (cost.costMean < table.costMean[table.cheapest]) table.cheapest = table.count;
    ++table.count;
  };
  add(kNoProtection);
  // From the target up a protected attempt is never made: the same as none.
  for (int32_t level = 0; level < target; ++level)
    if (machine.levels[level].protectable) add(level);
  return table;
}

}  // namespace

ExactReport exactReport(const Machine& machine, const SimulationParameters& p, const Budget& coke,
                        const Budget& equipment, const PricesAsked& asked,
                        const SpentAmounts& spent) {
  const int32_t start = p.initialLevel;
  const int32_t target = p.targetLevel;
  ExactReport exact{exactFigures(machine, start, target, p.attemptsPerSet),
                    attemptsForChances(machine, start, target),
                    cokeBudgetsForChances(machine, start, target),
                    untilReached(machine, start, target),
                    coke,
                    equipment,
                    0.0,
                    0.0,
                    {BothStatus::kExact, 0.0, 0.0},
                    {},
                    asked,
                    {},
                    {},
                    {},
                    {},
                    {},
                    {},
                    {},
                    {},
                    {},
                    {}};
  for (int32_t level = 0; level <= machine.top; ++level)
    exact.losesPiece[level] = canLosePieceAt(machine.levels[level]);
  exact.protectable = hasProtection(machine);
  if (coke.given) exact.chanceWithinCoke = chanceWithinCoke(machine, start, target, coke.amount);
  if (equipment.given)
    exact.chanceWithinEquipment = chanceWithinEquipment(machine, start, target, equipment.amount);
  if (coke.given && equipment.given) {
    exact.both = chanceWithinBoth(machine, start, target, coke.amount, equipment.amount);
    if (bothAnswered(exact.both))
      exact.bothTable = bothTable(machine, start, target, coke.amount, equipment.amount);
  }
  // Each amount spent against the chance to make it within one less, and within as much.
  if (spent.coke.given) {
    const int64_t c = spent.coke.amount;
    const double atMost = chanceWithinCoke(machine, start, target, c);
    // Nobody spends less than nothing; a walk refused leaves both unknown.
    const double below = c == 0 ? (std::isnan(atMost) ? atMost : 0.0)
                                : chanceWithinCoke(machine, start, target, c - 1);
    exact.luckCoke = {true, c, below, atMost};
  }
  if (spent.equipment.given) {
    const int64_t e = spent.equipment.amount;
    exact.luckEquipment = {true, e, chanceWithinEquipment(machine, start, target, e - 1),
                           chanceWithinEquipment(machine, start, target, e)};
  }
  // A player who keeps trying spends at most A attempts exactly when a set of A attempts
  // reaches the target.
  if (spent.attempts.given) {
    const int64_t a = spent.attempts.amount;
    const std::vector<double> within = chancesWithin(machine, start, target, {a - 1, a});
    exact.luckAttempts = {true, a, within[0], within[1]};
  }
  if (asked.given) {
    const Prices prices{asked.prices.coke, asked.prices.piece, asked.prices.protection};
    exact.fromEachStart = fromEachStart(machine, target, prices);
    // A start at or above the target is a state of the chain like any other: the set goes on
    // until a success lands on the target.
    exact.cost = costMoments(machine, start, target, prices);
    exact.plan = cheapestPlan(machine, start, target, asked.prices);
    if (hasProtection(machine)) exact.protection = protectionTable(machine, start, target, prices);
  }
  return exact;
}

}  // namespace enhance
