#include "simulator/report/gather_figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "simulator/analysis/chance_curve.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/equipment_chance.h"
#include "simulator/report/chance_chart.h"
#include "simulator/report/until_reached_chart.h"
#include "simulator/report/machine_lines.h"
#include "simulator/report/pass_summary.h"
#include "simulator/report/tallies.h"

namespace enhance {

namespace {

void gatherOwnedFigures(ReportFigures& f, const ExactReport& exact, int32_t target) {
  f.bothGiven = exact.coke.given && exact.equipment.given;
  if (f.bothGiven) {
    f.chanceWithinBoth = exact.both.chance;
    const BothTable& t = exact.bothTable;
    for (int32_t i = 0; i < t.count; ++i) {
      f.bothPieces.push_back(t.pieces[i]);
      f.bothChances.push_back(t.chance[i]);
    }
  }
  f.log = exact.log;
  f.priced = exact.asked.given;
  if (!f.priced) return;
  f.cokePrice = exact.asked.prices.coke;
  f.piecePrice = exact.asked.prices.piece;
  f.keepCostMean = static_cast<double>(exact.cost.costMean);
  f.keepCostSd = static_cast<double>(exact.cost.costSd);
  for (int32_t start = 0; start < exact.fromEachStart.target; ++start) {
    const StartMeans& m = exact.fromEachStart.from[start];
    f.fromEachStart.push_back({start, static_cast<double>(m.attempts), static_cast<double>(m.coke),
                               static_cast<double>(m.pieces), static_cast<double>(m.cost)});
  }
  f.protectionPrice = exact.asked.prices.protection;
  for (int32_t i = 0; i < exact.protection.count; ++i)
    f.protection.push_back({exact.protection.protectFrom[i],
                            static_cast<double>(exact.protection.costMean[i]),
                            static_cast<double>(exact.protection.costSd[i]),
                            i == exact.protection.cheapest});
  const CheapestPlan& plan = exact.plan;
  for (int32_t level = 0; level < target; ++level) {
    f.planAtLevel.push_back({level, plan.atLevel[level]});
    if (exact.losesPiece[level]) f.planAfterLoss.push_back({level, plan.afterLoss[level]});
  }
  f.planCostMean = static_cast<double>(plan.costMean);
  f.planCostSd = static_cast<double>(plan.costSd);
  f.defaultCostMean = static_cast<double>(plan.defaultCostMean);
}

}  // namespace

ReportFigures reportFigures(const SimulationParameters& p, const ExactReport& exact,
                            const SimulationReport* simulation, const MachineInUse& machine,
                            Language language) {
  ReportFigures f{};
  f.language = language;
  f.machineNamed = !isPlainBuiltIn(machine);
  f.machineName = machineNameIn(machine, {TextEncoding::Utf8, language});
  f.machineTop = machine.machine.top;
  f.bonusScale = machine.bonus.scale;
  f.bonusAdd = machine.bonus.add;
  f.start = p.initialLevel;
  f.target = p.targetLevel;
  f.attempts = p.attemptsPerSet;
  f.simulated = simulation != nullptr;
  if (simulation) {
    const PassResults& r = simulation->results;
    f.sets = p.repetitions;
    f.seed = simulation->seed;
    f.successfulSets = r.successfulSets;
    f.rate = r.successfulSets / p.repetitions;
    const Interval ci = wilsonInterval95(r.successfulSets, std::floor(p.repetitions));
    f.rateLow = ci.low;
    f.rateHigh = ci.high;
    for (const TallyForm& form : kTallyForms)
      f.*form.figuresTally = p.*form.counted == 1 ? &(r.*form.tally) : nullptr;
  }
  const ExactFigures& e = exact.figures;
  f.exactChance = e.successProbability;
  f.cokeMean = e.cokeMean;
  f.cokeSd = e.cokeSd;
  f.equipmentMean = e.equipmentMean;
  f.equipmentSd = e.equipmentSd;
  static_assert(kReportChanceCount == kChanceCount);
  for (int32_t i = 0; i < kChanceCount; ++i) {
    f.attemptsFor[i] = exact.attemptsFor.at[i];
    f.cokeBudgetFor[i] = exact.cokeBudgetFor.at[i];
  }
  // The curve runs a quarter past the 99% point (or to the attempts limit if that is beyond it).
  const int64_t last = exact.attemptsFor.at[kChanceCount - 1];
  f.curveEnd = last == kBeyondLimit ? kAttemptsLimit : std::max<int64_t>(10, last + last / 4);
  f.chanceCurve =
      chancesWithin(machine.machine, p.initialLevel, p.targetLevel, chanceCurveAttempts(f));

  const UntilReached& u = exact.untilReached;
  f.untilReached = true;
  f.keepAttemptsMean = u.attemptsMean;
  f.keepAttemptsSd = u.attemptsSd;
  f.keepCokeMean = u.cokeMean;
  f.keepCokeSd = u.cokeSd;
  f.keepEquipmentMean = u.equipmentMean;
  f.keepEquipmentSd = u.equipmentSd;
  for (int32_t i = 0; i < kChanceCount; ++i) f.equipmentFor[i] = u.equipmentFor.at[i];
  f.budgetCokeGiven = exact.coke.given;
  f.budgetCoke = exact.coke.amount;
  f.chanceWithinBudgetCoke = exact.chanceWithinCoke;
  f.budgetEquipmentGiven = exact.equipment.given;
  f.budgetEquipment = exact.equipment.amount;
  f.chanceWithinBudgetEquipment = exact.chanceWithinEquipment;
  f.spentCokeGiven = exact.luckCoke.given;
  f.spentCoke = exact.luckCoke.spent;
  f.spentCokeLuckier = 1.0 - exact.luckCoke.atMost;
  f.spentEquipmentGiven = exact.luckEquipment.given;
  f.spentEquipment = exact.luckEquipment.spent;
  f.spentEquipmentLuckier = 1.0 - exact.luckEquipment.atMost;
  const std::vector<int64_t> budgets = untilReachedCokeBudgets(f);
  f.cokeBudgetCurve.resize(budgets.size());
  chancesWithinCoke(machine.machine, p.initialLevel, p.targetLevel, budgets.data(),
                    f.cokeBudgetCurve.data(), static_cast<int32_t>(budgets.size()));
  for (const int64_t pieces : untilReachedPieceCounts(f))
    f.pieceCurve.push_back(chanceWithinEquipment(machine.machine, p.initialLevel, p.targetLevel, pieces));
  gatherOwnedFigures(f, exact, p.targetLevel);
  return f;
}

}  // namespace enhance
