// How a player's log of attempts fits the machine's published odds: for each level seen (and on a
// machine with counters, each chance in force there), an exact binomial test and the
// Clopper-Pearson interval of its chance; over every such group whose chance can go either way,
// one G-test.
#pragma once

#include <cstdint>

namespace enhance {

// The most groups a log may count: a level has one chance of success in force on a machine
// without counters, and one for each count of failures that changes it on a machine with them.
// Fixed, so that the counts stay a plain record; a log with more is refused.
inline constexpr int32_t kMaxLogGroups = 256;

// A player's attempts at one level under one chance of success in force.
struct LogGroup {
  int32_t level;
  double chance;  // the machine's, bonus included
  int64_t attempts;
  int64_t successes;
};

// A player's attempts, counted by the level they were made at and the chance in force there, in
// order of level, then of chance.
struct LogCounts {
  bool given;
  int32_t groupCount;
  LogGroup groups[kMaxLogGroups];
};

// Counts one attempt in its group, which is added in its place if new; false, with nothing
// counted, when a new group would pass kMaxLogGroups.
bool countLogAttempt(LogCounts& counts, int32_t level, double chance, bool succeeded);

// Where a log, or one of its levels, stops fitting the odds.
inline constexpr double kLogSignificance = 0.05;

// One group of the log: a level, and on a machine with counters one chance in force there.
struct LevelFit {
  int32_t level;
  int64_t attempts;
  int64_t successes;
  double published;  // the machine's chance there, in force
  double pValue;     // exact two-sided binomial test against `published`
  double low, high;  // the exact 95% interval of the chance (Clopper-Pearson)
};

struct LogFit {
  bool given;
  int64_t attempts;
  int32_t levelCount;  // groups seen, from the lowest level (then the lowest chance)
  LevelFit levels[kMaxLogGroups];
  // Over the groups whose published chance lies strictly between 0 and 1: the G statistic, its
  // degrees of freedom (one a group) and its p-value. NaN for both figures when df is 0.
  double g;
  int32_t df;
  double pValue;
};

LogFit logFit(const LogCounts& counts);

// The exact two-sided binomial test of `successes` in `attempts` against `chance`: the chance of
// every outcome no likelier than the one seen (within a relative 1e-7, as R's binom.test).
double binomialTwoSidedP(int64_t successes, int64_t attempts, double chance);

// The exact (Clopper-Pearson) 95% interval of a chance from `successes` in `attempts` (at least
// one): its ends are 0 and 1 when no attempt, or every one, succeeds.
void clopperPearson95(int64_t successes, int64_t attempts, double& low, double& high);

}  // namespace enhance
