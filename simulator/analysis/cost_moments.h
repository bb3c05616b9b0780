// What keeping on trying costs a player who owns one piece: the totals of attempts, coke and
// pieces until a success lands on the target, and their price, cost = P x coke + Q x (pieces - 1)
// + R x protection items (the start piece is the player's already). Exact linear solves on the
// machine's chain.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// Whole prices 0..10^12 of one coke (P), one new piece (Q) and one protection item (R).
struct Prices {
  int64_t coke;
  int64_t piece;
  int64_t protection = 0;
};

// Means and standard deviations; every figure is +infinity when the target may never be
// reached (a level on the way that never succeeds), and then `reachedSurely` is false.
struct CostMoments {
  bool reachedSurely;
  long double attemptsMean;
  long double attemptsSd;
  long double cokeMean;
  long double cokeSd;
  long double piecesMean;  // the start piece counted
  long double piecesSd;
  long double cokePiecesCovariance;  // what makes the cost's spread more than its parts'
  long double costMean;
  long double costSd;
};

// 0 <= start <= machine.top, 0 < target <= machine.top.
CostMoments costMoments(const Machine& machine, int32_t start, int32_t target, Prices prices);

}  // namespace enhance
