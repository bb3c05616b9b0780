// What one attempt at a level can lead to, with its chance: the one statement of a machine's
// rules that the exact analyses build their chains from, and the state-table trial loop its
// thresholds. A success goes up one level; a failure goes to the level after failure, losing the
// piece on a machine whose failures destroy; a destruction (a destroy chance) replaces the piece
// at the machine's replacement level. A protected attempt never destroys.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

enum class Outcome : uint8_t { kSuccess, kFailure, kDestroyed };

// What a machine with counters remembers besides the level: the failures in a row that stayed
// at this level keeping the piece (rising chance, pity), and the failures in a row that each
// lowered the level keeping the piece (chance time). At most one is above 0 at a time.
struct AttemptCounters {
  int32_t failuresHere = 0;
  int32_t dropsInRow = 0;
  friend constexpr bool operator==(const AttemptCounters&, const AttemptCounters&) = default;
};

struct AttemptOutcome {
  Outcome kind;
  int32_t to;  // the level after
  // In long double, a failure's taken as exactly 1 - p - d: the double would round it, and over
  // millions of steps that rounding leaks probability out of a chain.
  long double chance;
  double rounded;  // the same chance in double, a failure's as 1.0 - p - d
  bool losesPiece;
  bool usesProtection;  // one protection item spent
  AttemptCounters after = {};  // the counters after the attempt
};

struct AttemptOutcomes {
  int32_t count;  // those of non-zero chance, in the order success, failure, destruction
  AttemptOutcome outcomes[3];
};

// The destroy chance in force at a level: none on a protected attempt.
constexpr double destroyChanceAt(const LevelRule& rule) {
  return rule.protection == ProtectionUse::kNone ? rule.destroyChance : 0.0;
}

constexpr int32_t levelAfterFailureAt(const LevelRule& rule) {
  return rule.protection == ProtectionUse::kNone ? rule.levelAfterFailure : rule.protectedFailTo;
}

constexpr bool failureLosesPieceAt(const LevelRule& rule) {
  return rule.protection == ProtectionUse::kNone && rule.failureLosesPiece;
}

// Where a piece lost at the level is replaced: the failure's level on a machine whose failures
// destroy, else the machine's replacement level.
constexpr int32_t replacementAfterLossAt(const Machine& machine, int32_t level) {
  return failureLosesPieceAt(machine.levels[level]) ? machine.levels[level].levelAfterFailure
                                                    : machine.replacementLevel;
}

// Whether an attempt at the level can lose the piece.
constexpr bool canLosePieceAt(const LevelRule& rule) {
  return rule.successChance < 1.0 && (failureLosesPieceAt(rule) || destroyChanceAt(rule) > 0.0);
}

constexpr long double chanceCeiling(const LevelRule& rule) {
  const long double most = 1.0L - static_cast<long double>(destroyChanceAt(rule));
  const long double max = rule.successMax > rule.successChance ? rule.successMax
                                                               : rule.successChance;
  return max < most ? max : most;
}

// The success chance after `failures` in a row at the level, in long double.
constexpr long double risingChance(const LevelRule& rule, int32_t failures) {
  const long double base = rule.successChance;
  if (failures == 0 || !(rule.successStep > 0.0)) return base;
  const long double risen =
      base + static_cast<long double>(failures) * static_cast<long double>(rule.successStep);
  const long double ceiling = chanceCeiling(rule);
  return risen < ceiling ? risen : ceiling;
}

inline constexpr int32_t kCounterBeyondStates = 1 << 20;  // surely past any machine's state cap

// The most failures at a level that still change anything: the pity count, or the failures
// that raise the chance to its ceiling; 0 where the level has no counter.
constexpr int32_t failuresThatCount(const LevelRule& rule) {
  if (rule.pity > 0) return rule.pity;
  if (!(rule.successStep > 0.0)) return 0;
  const long double ceiling = chanceCeiling(rule);
  // The chance never falls as f grows, so the first f at the ceiling is found by halving: a
  // step of 1e-9 costs 21 sums, not a million.
  const auto belowCeiling = [&](int32_t f) { return risingChance(rule, f) < ceiling; };
  int32_t low = 0;                      // below the ceiling, or 0
  int32_t high = kCounterBeyondStates;  // at the ceiling, or the cap
  if (!belowCeiling(low)) return 0;
  while (high - low > 1) {
    const int32_t middle = low + (high - low) / 2;
    if (belowCeiling(middle)) low = middle;
    else high = middle;
  }
  return high;
}

// Whether the next attempt surely succeeds: chance time, or pity, below the top.
constexpr bool surelySucceeds(const Machine& machine, int32_t level, AttemptCounters counters) {
  if (level >= machine.top) return false;
  const LevelRule& rule = machine.levels[level];
  return (machine.chanceTimeAfter > 0 && counters.dropsInRow >= machine.chanceTimeAfter) ||
         (rule.pity > 0 && counters.failuresHere >= rule.pity);
}

// The counters a machine without any keeps stay zero, and every outcome is the level's own.
inline AttemptOutcomes attemptOutcomes(const Machine& machine, int32_t level,
                                       AttemptCounters counters = {}) {
  const LevelRule& rule = machine.levels[level];
  AttemptOutcomes o{};
  if (surelySucceeds(machine, level, counters)) {
    // Nothing to protect against: a sure success spends no item.
    o.outcomes[o.count++] = {Outcome::kSuccess, level + 1, 1.0L, 1.0, false, false, {}};
    return o;
  }
  const long double success = risingChance(rule, counters.failuresHere);
  const double successRounded = static_cast<double>(success);
  const long double destroy = destroyChanceAt(rule);
  const double failureRounded = 1.0 - successRounded - destroyChanceAt(rule);
  const bool protectedAttempt = rule.protection != ProtectionUse::kNone;
  const bool perAttempt = rule.protection == ProtectionUse::kEachAttempt;
  if (success > 0.0L)
    o.outcomes[o.count++] = {Outcome::kSuccess, level + 1, success, successRounded, false,
                             perAttempt, {}};
  const long double failure = 1.0L - success - destroy;
  if (failure > 0.0L) {
    const int32_t to = levelAfterFailureAt(rule);
    const bool loses = failureLosesPieceAt(rule);
    AttemptCounters after{};
    if (!loses && to == level) {
      const int32_t most = failuresThatCount(rule);
      after.failuresHere = counters.failuresHere < most ? counters.failuresHere + 1 : most;
    } else if (!loses && to < level && machine.chanceTimeAfter > 0) {
      after.dropsInRow = counters.dropsInRow + 1;
    }
    o.outcomes[o.count++] = {Outcome::kFailure, to, failure, failureRounded, loses,
                             protectedAttempt, after};
  }
  if (destroy > 0.0L)
    o.outcomes[o.count++] = {Outcome::kDestroyed, machine.replacementLevel, destroy,
                             destroyChanceAt(rule), true, false, {}};
  return o;
}

// Whether the machine keeps a counter besides the level.
constexpr bool hasCounters(const Machine& machine) {
  if (machine.chanceTimeAfter > 0) return true;
  for (int32_t level = 0; level <= machine.top; ++level)
    if (machine.levels[level].pity > 0 || machine.levels[level].successStep > 0.0) return true;
  return false;
}

// Whether the machine has an outcome that the level alone does not tell: a destruction beside a
// failure, protection in use, or a counter. The level-trace forms of the trial loop cannot run it.
constexpr bool hasOutcomesBeyondLevels(const Machine& machine) {
  if (hasCounters(machine)) return true;
  for (int32_t level = 0; level <= machine.top; ++level)
    if (machine.levels[level].destroyChance > 0.0 ||
        machine.levels[level].protection != ProtectionUse::kNone)
      return true;
  return false;
}

// Whether any level has a destroy chance.
constexpr bool hasDestroyChance(const Machine& machine) {
  for (int32_t level = 0; level <= machine.top; ++level)
    if (machine.levels[level].destroyChance > 0.0) return true;
  return false;
}

// Whether any level can be protected.
constexpr bool hasProtection(const Machine& machine) {
  for (int32_t level = 0; level <= machine.top; ++level)
    if (machine.levels[level].protectable) return true;
  return false;
}

// A player's choice of no protection at all.
inline constexpr int32_t kNoProtection = -1;

// The machine as a player who protects every attempt at +from and above (where protection is
// possible) plays it; kNoProtection: none protected.
constexpr Machine protectedFrom(const Machine& machine, int32_t from) {
  Machine result = machine;
  const ProtectionUse use =
      machine.protectionPerFailure ? ProtectionUse::kEachFailure : ProtectionUse::kEachAttempt;
  for (int32_t level = 0; level <= machine.top; ++level) {
    LevelRule& rule = result.levels[level];
    const bool chosen = from != kNoProtection && level >= from;
    rule.protection = rule.protectable && chosen ? use : ProtectionUse::kNone;
  }
  return result;
}

}  // namespace enhance
