// Small machines written by hand for the analysis tests, each with the edge it exercises, and the
// keep-trying totals worked out the slow way: a player population walked forward attempt by
// attempt, carrying the mass at each level and its running sums, until what is left unreached
// is below 1e-30. No linear solve is involved.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "simulator/rules/machine.h"

namespace enhance {

inline Machine handMachine(std::initializer_list<LevelRule> rules) {
  Machine machine{};
  machine.top = static_cast<int32_t>(rules.size()) - 1;
  int32_t level = 0;
  for (const LevelRule& rule : rules) machine.levels[level++] = rule;
  return machine;
}

// Losses at two levels, the replacement starting at +0 or at +1.
inline const Machine kLosingLadder = handMachine({
    {0.5, 0, false, 1},
    {0.25, 0, true, 2},
    {0.75, 1, true, 3},
    {0.0, 0, true, 4},
});

// A free sure step, a loss whose replacement starts at the same level, a free fall.
inline const Machine kFreeSteps = handMachine({
    {1.0, 0, false, 0},
    {0.5, 1, true, 2},
    {0.3, 0, false, 0},
    {0.6, 2, true, 5},
    {0.0, 0, true, 1},
});

// +1 never succeeds: nothing at or below it reaches +2 or higher.
inline const Machine kDeadEnd = handMachine({
    {0.5, 0, false, 1},
    {0.0, 1, false, 1},
    {0.5, 2, true, 1},
    {0.0, 0, true, 1},
});

// Twenty levels of every kind of failure (stay, drop, reset, loss with the replacement at +0 or
// higher), chances never rising, prices with no common divisor; the top falls back to +12.
inline const Machine kMixedTwenty = handMachine({
    {1.0, 0, false, 1},  {0.95, 1, false, 2},  {0.95, 1, false, 2},   {0.9, 3, false, 3},
    {0.9, 2, false, 3},  {0.85, 0, false, 4},  {0.85, 6, true, 4},    {0.8, 5, false, 5},
    {0.8, 8, false, 5},  {0.75, 0, true, 6},   {0.75, 9, false, 6},   {0.7, 11, false, 7},
    {0.7, 6, true, 7},   {0.65, 13, false, 8}, {0.65, 0, false, 8},   {0.6, 14, true, 9},
    {0.6, 16, false, 9}, {0.55, 10, true, 10}, {0.55, 18, false, 10}, {0.0, 12, true, 11},
});

// Every failure loses the piece; the replacement starts at +0 or a little lower than the loss.
inline const Machine kAllLosses = handMachine({
    {0.9, 0, true, 1},
    {0.7, 1, true, 2},
    {0.5, 0, true, 3},
    {0.4, 2, true, 4},
    {0.3, 3, true, 5},
    {0.0, 0, true, 6},
});

// The smallest machine, +0..+2. The top keeps its level: a set at +1 or +2 aiming at +1 is stuck
// above it for ever.
inline const Machine kTwoLevels = handMachine({
    {0.6, 0, false, 2},
    {0.3, 1, true, 3},
    {0.0, 2, true, 5},
});

// Means and covariances of the totals of a keep-trying player, walked forward.
struct WalkedTotals {
  long double mean[4];  // attempts, coke, pieces lost, cost
  long double covariance[4][4];
};

inline WalkedTotals walkForward(const Machine& machine, int32_t start, int32_t target,
                                long double cokePrice, long double piecePrice) {
  struct Mass {
    long double w = 0;
    long double sum[4] = {};
    long double product[4][4] = {};
  };
  Mass now[kMaxMachineLevels];
  now[start].w = 1;
  long double firstMoment[4] = {};
  long double secondMoment[4][4] = {};
  for (long double left = 1; left > 1e-30L;) {
    Mass next[kMaxMachineLevels];
    left = 0;
    for (int32_t level = 0; level < target; ++level) {
      const Mass& m = now[level];
      if (m.w == 0) continue;
      const LevelRule& rule = machine.levels[level];
      const long double p = rule.successChance;
      for (int32_t outcome = 0; outcome < 2; ++outcome) {
        const bool success = outcome == 0;
        const long double chance = success ? p : 1 - p;
        if (chance == 0) continue;
        const long double lost = !success && rule.failureLosesPiece ? 1 : 0;
        const long double r[4] = {1, static_cast<long double>(rule.cokePerAttempt), lost,
                                  cokePrice * rule.cokePerAttempt + piecePrice * lost};
        Mass moved;
        moved.w = chance * m.w;
        for (int32_t i = 0; i < 4; ++i) moved.sum[i] = chance * (m.sum[i] + r[i] * m.w);
        for (int32_t i = 0; i < 4; ++i)
          for (int32_t j = 0; j < 4; ++j)
            moved.product[i][j] =
                chance * (m.product[i][j] + r[i] * m.sum[j] + r[j] * m.sum[i] + r[i] * r[j] * m.w);
        if (success && level + 1 == target) {
          for (int32_t i = 0; i < 4; ++i) {
            firstMoment[i] += moved.sum[i];
            for (int32_t j = 0; j < 4; ++j) secondMoment[i][j] += moved.product[i][j];
          }
          continue;
        }
        Mass& into = next[success ? level + 1 : rule.levelAfterFailure];
        into.w += moved.w;
        for (int32_t i = 0; i < 4; ++i) into.sum[i] += moved.sum[i];
        for (int32_t i = 0; i < 4; ++i)
          for (int32_t j = 0; j < 4; ++j) into.product[i][j] += moved.product[i][j];
        left += moved.w;
      }
    }
    for (int32_t level = 0; level < kMaxMachineLevels; ++level) now[level] = next[level];
  }
  WalkedTotals totals{};
  for (int32_t i = 0; i < 4; ++i) totals.mean[i] = firstMoment[i];
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j)
      totals.covariance[i][j] = secondMoment[i][j] - firstMoment[i] * firstMoment[j];
  return totals;
}

}  // namespace enhance
