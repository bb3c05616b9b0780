// How a player's log of attempts fits the machine's published odds: for each level seen, an exact
// binomial test and the Clopper-Pearson interval of its chance; over every level whose chance can
// go either way, one G-test.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// A player's attempts, counted by the level they were made at.
struct LogCounts {
  bool given;
  int64_t attempts[kMaxMachineLevels];
  int64_t successes[kMaxMachineLevels];
};

// Where a log, or one of its levels, stops fitting the odds.
inline constexpr double kLogSignificance = 0.05;

struct LevelFit {
  int32_t level;
  int64_t attempts;
  int64_t successes;
  double published;  // the machine's chance there
  double pValue;     // exact two-sided binomial test against `published`
  double low, high;  // the exact 95% interval of the chance (Clopper-Pearson)
};

struct LogFit {
  bool given;
  int64_t attempts;
  int32_t levelCount;  // levels seen, from the lowest
  LevelFit levels[kMaxMachineLevels];
  // Over the levels whose published chance lies strictly between 0 and 1: the G statistic, its
  // degrees of freedom (one a level) and its p-value. NaN for both figures when df is 0.
  double g;
  int32_t df;
  double pValue;
};

LogFit logFit(const Machine& machine, const LogCounts& counts);

// The exact two-sided binomial test of `successes` in `attempts` against `chance`: the chance of
// every outcome no likelier than the one seen (within a relative 1e-7, as R's binom.test).
double binomialTwoSidedP(int64_t successes, int64_t attempts, double chance);

// The exact (Clopper-Pearson) 95% interval of a chance from `successes` in `attempts` (at least
// one): its ends are 0 and 1 when no attempt, or every one, succeeds.
void clopperPearson95(int64_t successes, int64_t attempts, double& low, double& high);

}  // namespace enhance
