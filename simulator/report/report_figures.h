// The figures a report shows, as plain data: the command line fills them from its pass and the
// exact analysis, tests and benchmarks from their own, and the page is written from them alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simulator/analysis/first_passage.h"
#include "simulator/analysis/log_fit.h"
#include "simulator/engine/consumption_tally.h"
#include "simulator/texts/texts.h"

namespace enhance {

// The chances the report names the attempts and the coke for: 50%, 90% and 99%.
inline constexpr int kReportChanceCount = 3;
inline constexpr int32_t kReportChancePercents[kReportChanceCount] = {50, 90, 99};

struct ReportFigures {
  Language language;  // of the page's texts

  // The machine, named only when it is not the built-in one as it is: its name (UTF-8), its top,
  // and the event bonus (a scale of 1 and 0 points added for none).
  bool machineNamed;
  std::string machineName;
  int32_t machineTop;
  double bonusScale, bonusAdd;

  // The question.
  int32_t start;
  int32_t target;
  int32_t attempts;  // per set

  // The simulated pass: the fields after `simulated` up to the exact ones mean nothing when it is
  // false (an exact-only report).
  bool simulated;
  double sets;
  uint32_t seed;
  double successfulSets;
  double rate, rateLow, rateHigh;  // fractions; the interval is Wilson's at 95%

  // The exact analysis.
  double exactChance;  // of reaching the target within `attempts`
  // The chance of reaching it within n attempts, for n from 1 to curveEnd (past the 99% point, or
  // 0 for no curve), at the n that chanceCurveAttempts() names, in that order: the chart draws
  // through those points and no others.
  int64_t curveEnd;
  std::vector<double> chanceCurve;
  int64_t attemptsFor[kReportChanceCount];  // fewest attempts for each chance, or kBeyondLimit
  // Among the successful sets; NaN leaves a figure out of the page.
  double cokeMean, cokeSd, equipmentMean, equipmentSd;
  int64_t cokeBudgetFor[kReportChanceCount];  // fewest coke for each chance, or kBeyondLimit

  // The pass's tallies; null when not counted or not simulated.
  const ConsumptionTally* coke;
  const ConsumptionTally* equipment;

  // Keep trying: no limit on attempts, a lost piece replaced, until the target is reached. The
  // section is left out when untilReached is false; NaN leaves a figure out.
  bool untilReached;
  double keepAttemptsMean, keepAttemptsSd, keepCokeMean, keepCokeSd;
  double keepEquipmentMean, keepEquipmentSd;
  int64_t equipmentFor[kReportChanceCount];  // fewest pieces for each chance, or kBeyondLimit
  // The chance to make it within c coke at the budgets untilReachedCokeBudgets() names, and within
  // e pieces at the counts untilReachedPieceCounts() names, in those orders.
  std::vector<double> cokeBudgetCurve;
  std::vector<double> pieceCurve;
  // The budgets the player named, with the chance to make it within each.
  bool budgetCokeGiven;
  int64_t budgetCoke;
  double chanceWithinBudgetCoke;
  bool budgetEquipmentGiven;
  int64_t budgetEquipment;
  double chanceWithinBudgetEquipment;
  // What the player spent, with the share of players who spend more (NaN: not known exactly).
  bool spentCokeGiven;
  int64_t spentCoke;
  double spentCokeLuckier;
  bool spentEquipmentGiven;
  int64_t spentEquipment;
  double spentEquipmentLuckier;
  // Both budgets at once: the chance, and the chance within the coke budget for a few pieces
  // budgets up to the player's (NaN where it cannot be given exactly).
  bool bothGiven;
  double chanceWithinBoth;
  std::vector<int64_t> bothPieces;
  std::vector<double> bothChances;

  // How the player's log fits the odds (the section is left out when it is not given).
  LogFit log;

  // What it costs, when prices are named (the section is left out when priced is false).
  bool priced;
  int64_t cokePrice, piecePrice;
  double keepCostMean, keepCostSd;
  struct StartRow {
    int32_t start;
    double attempts, coke, equipment, cost;
  };
  std::vector<StartRow> fromEachStart;
  // On a machine with protection: each choice of where to protect from (-1: nowhere).
  struct ProtectionRow {
    int32_t from;
    double costMean, costSd;
    bool cheapest;
  };
  std::vector<ProtectionRow> protection;
  int64_t protectionPrice;
  // The cheapest plan: -1 goes on (after a loss, takes the replacement), else the level bought.
  struct PlanRow {
    int32_t level;
    int32_t choice;
  };
  std::vector<PlanRow> planAtLevel, planAfterLoss;
  double planCostMean, planCostSd, defaultCostMean;
};

}  // namespace enhance
