// The plan of least expected cost for a player who may buy pieces already enhanced. At each level
// below the target the plan either goes on trying or puts the piece aside and buys a +k piece
// (k above the level); after each lost piece it takes the machine's replacement (for the price of
// a new piece, at the level after failure) or buys a +k piece instead. A finite Markov decision
// problem, solved by policy iteration with exact linear solves.
//
// The choice after a loss is kept per losing level: the best one depends only on the level the
// replacement would start at, so levels that share it always share the choice, and a machine
// whose replacements start at different levels gets a choice for each.
#pragma once

#include <cstdint>

#include "simulator/analysis/cost_moments.h"
#include "simulator/rules/machine.h"

namespace enhance {

inline constexpr int64_t kNotForSale = -1;
inline constexpr int32_t kGoOn = -1;  // try the piece in hand; after a loss, take the replacement

// Whole prices 0..10^12. pieceAt[k] buys a piece at +k (kNotForSale when there is none);
// pieceAt[0] is ignored, a +0 piece being a new piece at `piece`.
struct BuyPrices {
  int64_t coke;
  int64_t piece;
  int64_t pieceAt[kMaxMachineLevels];
  int64_t protection = 0;  // of one protection item
};

struct CheapestPlan {
  bool reachedSurely;  // some plan reaches the target with chance 1; else the costs are infinite
  int32_t atLevel[kMaxMachineLevels];    // [0..target-1]: kGoOn or the level of the piece bought
  int32_t afterLoss[kMaxMachineLevels];  // [losing levels]: kGoOn or the level of the piece bought
  long double costMean;
  long double costSd;
  long double defaultCostMean;  // going on everywhere and taking every replacement
};

// 0 <= start <= machine.top, 0 < target <= machine.top: a start at or above the target goes on
// until a success lands on it. Ties go to going on, then to the lower level.
CheapestPlan cheapestPlan(const Machine& machine, int32_t start, int32_t target,
                          const BuyPrices& prices);

}  // namespace enhance
