// Every exact figure a report shows for one question: the set's own figures, what a chance of
// making it costs, and a player who keeps trying, within the budgets the player names.
#pragma once

#include <cstdint>

#include "simulator/analysis/chance_within_both.h"
#include "simulator/analysis/cheapest_plan.h"
#include "simulator/analysis/cost_moments.h"
#include "simulator/analysis/exact_figures.h"
#include "simulator/analysis/from_each_start.h"
#include "simulator/analysis/first_passage.h"
#include "simulator/analysis/log_fit.h"
#include "simulator/analysis/until_reached.h"
#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// A budget the player names (coke, or pieces of equipment), for a player who keeps trying.
struct Budget {
  bool given;
  int64_t amount;
};

// What the player pays: the prices of coke and of a new piece, and of pieces bought already
// enhanced. With none of them named, no cost is figured.
struct PricesAsked {
  bool given;        // any price, or any piece to buy
  BuyPrices prices;  // pieceAt[k] kNotForSale unless named
};

// Nothing priced, nothing for sale.
PricesAsked noPricesAsked();

// An amount the player has spent already, to set against every player who keeps trying.
struct SpentAmount {
  bool given;
  int64_t amount;
};

// What the player spent on the way to the target, each part given or not.
struct SpentAmounts {
  SpentAmount coke;
  SpentAmount equipment;  // pieces used, the first included
  SpentAmount attempts;
};

// Where a spent amount falls among the players who keep trying from the same start to the same
// target: the chance that one spends less, and as much or less.
struct LuckFigures {
  bool given;
  int64_t spent;
  double below;
  double atMost;  // NaN, as `below`, where the coke cannot be walked
};

// The chance within the coke budget against a few pieces budgets from 1 to the player's (at most
// kBothTableRows of them, spread evenly, the last the player's).
inline constexpr int32_t kBothTableRows = 20;
struct BothTable {
  int32_t count;
  int64_t pieces[kBothTableRows];
  double chance[kBothTableRows];
};

// On a machine with protection, the keep-trying cost of each choice of where to protect from: no
// protection (protectFrom kNoProtection), then each level where protection is possible.
struct ProtectionTable {
  int32_t count;  // 0: no protection on the machine, or no prices
  int32_t protectFrom[kMaxMachineLevels + 1];
  long double costMean[kMaxMachineLevels + 1];
  long double costSd[kMaxMachineLevels + 1];
  int32_t cheapest;  // the row of least mean cost, the first of equals
};

struct ExactReport {
  ExactFigures figures;
  ChanceQuantiles attemptsFor;
  ChanceQuantiles cokeBudgetFor;
  UntilReached untilReached;
  Budget coke, equipment;
  double chanceWithinCoke, chanceWithinEquipment;  // when the budget is given
  // Both budgets at once (when both are given): answered unless a free attempt can fail
  // (bothAnswered()).
  ChanceWithinBoth both;
  BothTable bothTable;  // when both is answered
  // What it costs, when prices are given: the keep-trying cost from the start, the means from
  // every start, and the cheapest plan.
  PricesAsked asked;
  CostMoments cost;
  FromEachStart fromEachStart;
  CheapestPlan plan;
  bool losesPiece[kMaxMachineLevels];  // a failure there can lose the piece: the plan's afterLoss
  bool protectable;  // the machine has protection: the keep-trying items are figured
  ProtectionTable protection;
  // Where each amount the player spent falls (given: when it was named).
  LuckFigures luckCoke, luckEquipment, luckAttempts;
  LogFit log;  // how a player's log fits the odds, when one is given
};

ExactReport exactReport(const Machine& machine, const SimulationParameters& parameters,
                        const Budget& coke, const Budget& equipment,
                        const PricesAsked& prices = noPricesAsked(),
                        const SpentAmounts& spent = {});

// Whether the chance within both budgets could be computed (always, but on a machine where an
// attempt that costs no coke can fail).
bool bothAnswered(const ChanceWithinBoth& both);

}  // namespace enhance
