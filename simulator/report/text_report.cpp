#include "simulator/report/text_report.h"

#include <cmath>
#include <string>

#include "simulator/report/luck_forms.h"
#include "simulator/report/machine_lines.h"
#include "simulator/report/pass_summary.h"
#include "simulator/report/result_heading.h"
#include "simulator/report/tallies.h"
#include "simulator/report/tally_percentiles.h"
#include "simulator/texts/formatted_text.h"

namespace enhance {
namespace {

void sayTally(TextOutput& t, const TallyForm& form, const ConsumptionTally& tally, double successes,
              double exactMean) {
  t.print(form.textMax, tally.maxValue);
  t.print(form.textMin, tally.minValue);
  t.print(form.textExpected, expectedValue(tally, successes));
  if (std::isfinite(exactMean)) t.print(form.textExactMean, exactMean);
  if (successes > 0.0)
    t.print(form.textPercentiles, tallyQuantile(tally, 50, 100), tallyQuantile(tally, 90, 100),
            tallyQuantile(tally, 99, 100));
  else
    t.put("\n");
}

void writeSimulationText(TextOutput& t, const SimulationParameters& p, const ExactReport& exact,
                         const SimulationReport& simulation) {
  const PassResults& r = simulation.results;
  const double setsRun = std::floor(p.repetitions);
  printResultHeading(t, p, r);
  t.print(TextId::reportSeed, simulation.seed);
  const Interval ci = wilsonInterval95(r.successfulSets, setsRun);
  t.print(TextId::reportInterval, ci.low * 100.0, ci.high * 100.0);
  const double z = standardErrorsFrom(exact.figures.successProbability, r.successfulSets, setsRun);
  if (std::isfinite(z))
    t.print(TextId::reportDeviation, z);
  else
    t.print(TextId::reportDeviationNone);
  for (const TallyForm& form : kTallyForms)
    if (p.*form.counted == 1)
      sayTally(t, form, r.*form.tally, r.successfulSets, exact.figures.*form.exactMean);
}

// What the player spent, in a player's words: luckier than the share who spend more, beside the
// median.
void writeLuckText(TextOutput& t, const ExactReport& exact, const LuckForm& form) {
  const LuckFigures& luck = exact.*form.figures;
  if (!luck.given) return;
  const auto spent = static_cast<long long>(luck.spent);
  if (std::isnan(luck.atMost)) {
    t.print(TextId::luckCokeNotWalked, spent);
    return;
  }
  const int64_t median = form.median(exact);
  const std::string shown =
      median >= 0             ? std::to_string(median)
      : median == kBeyondLimit ? formattedText(t.form, TextId::medianBeyond,
                                              static_cast<long long>(form.limit))
                              : text(TextId::valueNotExact, t.form);
  t.print(form.line, spent, (1.0 - luck.atMost) * 100.0, shown.c_str());
}

// A player who keeps trying: what it costs in all, and the chance within the budgets named.
void writeUntilReachedText(TextOutput& t, const ExactReport& exact) {
  const UntilReached& u = exact.untilReached;
  t.print(TextId::untilReachedHeading);
  t.print(TextId::untilReachedAttempts, u.attemptsMean, u.attemptsSd);
  t.print(TextId::untilReachedCoke, u.cokeMean, u.cokeSd);
  t.print(TextId::untilReachedEquipment, u.equipmentMean, u.equipmentSd);
  if (exact.protectable) t.print(TextId::untilReachedProtection, u.protectionMean, u.protectionSd);
  for (int32_t i = 0; i < kChanceCount; ++i) {
    const int64_t pieces = u.equipmentFor.at[i];
    if (pieces == kBeyondLimit)
      t.print(TextId::untilReachedEquipmentBeyond, kChancePercents[i]);
    else
      t.print(TextId::untilReachedEquipmentFor, kChancePercents[i], static_cast<long long>(pieces));
  }
  if (exact.coke.given) {
    const long long budget = exact.coke.amount;
    if (std::isnan(exact.chanceWithinCoke)) {
      t.print(TextId::withinCokeNotWalked, budget);
    } else {
      t.print(TextId::withinCokeChance, budget, exact.chanceWithinCoke * 100.0);
      t.print(TextId::withinCokeLuck, budget, (1.0 - exact.chanceWithinCoke) * 100.0);
    }
  }
  if (exact.equipment.given) {
    const long long budget = exact.equipment.amount;
    t.print(TextId::withinEquipmentChance, budget, exact.chanceWithinEquipment * 100.0);
    t.print(TextId::withinEquipmentLuck, budget, (1.0 - exact.chanceWithinEquipment) * 100.0);
  }
  for (const LuckForm& form : kLuckForms) writeLuckText(t, exact, form);
  if (exact.coke.given && exact.equipment.given)
    t.print(TextId::withinBothChance, static_cast<long long>(exact.coke.amount),
            static_cast<long long>(exact.equipment.amount), exact.both.chance * 100.0);
}

// On a machine with protection: the cost of each choice of where to protect from.
void writeProtectionText(TextOutput& t, const ExactReport& exact) {
  const ProtectionTable& table = exact.protection;
  if (table.count == 0) return;
  t.print(TextId::protectionTableHeading, static_cast<long long>(exact.asked.prices.protection));
  const std::string mark = text(TextId::protectionCheapest, t.form);
  for (int32_t i = 0; i < table.count; ++i) {
    const double mean = static_cast<double>(table.costMean[i]);
    const double sd = static_cast<double>(table.costSd[i]);
    const char* shown = i == table.cheapest ? mark.c_str() : "";
    if (table.protectFrom[i] == kNoProtection)
      t.print(TextId::protectionRowNone, mean, sd, shown);
    else
      t.print(TextId::protectionRowFrom, table.protectFrom[i], mean, sd, shown);
  }
}

// With prices: the cost from the start, the means from every start, and the cheapest plan.
void writeCostText(TextOutput& t, const ExactReport& exact, int32_t target) {
  const BuyPrices& prices = exact.asked.prices;
  t.print(TextId::costHeading, static_cast<long long>(prices.coke),
          static_cast<long long>(prices.piece));
  t.print(TextId::costTotal, static_cast<double>(exact.cost.costMean),
          static_cast<double>(exact.cost.costSd));
  t.print(TextId::costFromEachStart);
  for (int32_t start = 0; start < exact.fromEachStart.target; ++start) {
    const StartMeans& m = exact.fromEachStart.from[start];
    t.print(TextId::costFromStartRow, start, static_cast<double>(m.attempts),
            static_cast<double>(m.coke), static_cast<double>(m.pieces), static_cast<double>(m.cost));
  }
  const CheapestPlan& plan = exact.plan;
  t.print(TextId::planHeading);
  for (int32_t level = 0; level < target; ++level) {
    if (plan.atLevel[level] == kGoOn)
      t.print(TextId::planGoOn, level);
    else
      t.print(TextId::planBuy, level, plan.atLevel[level]);
  }
  for (int32_t level = 0; level < target; ++level) {
    if (!exact.losesPiece[level]) continue;
    if (plan.afterLoss[level] == kGoOn)
      t.print(TextId::planAfterLossGoOn, level);
    else
      t.print(TextId::planAfterLossBuy, level, plan.afterLoss[level]);
  }
  t.print(TextId::planCost, static_cast<double>(plan.costMean), static_cast<double>(plan.costSd),
          static_cast<double>(plan.defaultCostMean));
  t.print(TextId::planSaving, static_cast<double>(plan.defaultCostMean - plan.costMean));
  writeProtectionText(t, exact);
}

void writeExactText(TextOutput& t, const SimulationParameters& p, const ExactReport& exact,
                    bool describeSet) {
  const ExactFigures& e = exact.figures;
  t.print(TextId::exactHeading);
  if (describeSet)
    t.print(TextId::resultSetDescription, p.initialLevel, p.targetLevel, p.attemptsPerSet);
  t.print(TextId::exactProbability, e.successProbability * 100.0);
  t.print(TextId::exactExpectedAttempts, e.expectedAttempts);
  if (e.successProbability > 0.0) {
    t.print(TextId::exactCoke, e.cokeMean, e.cokeSd);
    t.print(TextId::exactEquipment, e.equipmentMean, e.equipmentSd);
  } else {
    t.print(TextId::exactNoSuccess);
  }
  t.put("\n");
  for (int32_t i = 0; i < kChanceCount; ++i) {
    const int64_t n = exact.attemptsFor.at[i];
    if (n == kBeyondLimit)
      t.print(TextId::exactAttemptsBeyond, kChancePercents[i]);
    else
      t.print(TextId::exactAttemptsFor, kChancePercents[i], static_cast<long long>(n));
  }
  for (int32_t i = 0; i < kChanceCount; ++i) {
    const int64_t coke = exact.cokeBudgetFor.at[i];
    if (coke == kBeyondLimit)
      t.print(TextId::exactCokeBeyond, kChancePercents[i]);
    else if (coke == kNotWalked)
      t.print(TextId::exactCokeNotWalked, kChancePercents[i]);
    else
      t.print(TextId::exactCokeFor, kChancePercents[i], static_cast<long long>(coke));
  }
  writeUntilReachedText(t, exact);
  if (exact.asked.given) writeCostText(t, exact, p.targetLevel);
}

// A player's log: whether it fits the odds at 5% as a whole, then each level and those that stand
// out on their own.
void writeLogText(TextOutput& t, const LogFit& fit) {
  t.print(TextId::logHeading, static_cast<long long>(fit.attempts));
  if (fit.df == 0)
    t.print(TextId::logNotTestable);
  else
    t.print(fit.pValue < kLogSignificance ? TextId::logDoesNotFit : TextId::logFits, fit.g, fit.df,
            fit.pValue);
  bool anyStandsOut = false;
  for (int32_t i = 0; i < fit.levelCount; ++i) {
    const LevelFit& l = fit.levels[i];
    t.print(TextId::logLevel, l.level, static_cast<long long>(l.attempts),
            static_cast<long long>(l.successes),
            static_cast<double>(l.successes) * 100.0 / static_cast<double>(l.attempts),
            l.published * 100.0, l.pValue, l.low * 100.0, l.high * 100.0);
    anyStandsOut = anyStandsOut || l.pValue < kLogSignificance;
  }
  for (int32_t i = 0; i < fit.levelCount; ++i)
    if (fit.levels[i].pValue < kLogSignificance) t.print(TextId::logStandsOut, fit.levels[i].level);
  if (!anyStandsOut) t.print(TextId::logNoneStandsOut);
}

}  // namespace

void writeTextReport(TextOutput& out, const SimulationParameters& parameters,
                     const ExactReport& exact, const SimulationReport* simulation,
                     const MachineInUse& machine) {
  printMachineLines(out, machine);
  if (simulation) writeSimulationText(out, parameters, exact, *simulation);
  writeExactText(out, parameters, exact, simulation == nullptr);
  if (exact.log.given) writeLogText(out, exact.log);
}

void writePassText(TextOutput& out, const SimulationParameters& parameters,
                   const ExactReport& exact, const SimulationReport& simulation) {
  writeSimulationText(out, parameters, exact, simulation);
}

}  // namespace enhance
