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

struct AttemptOutcome {
  Outcome kind;
  int32_t to;  // the level after
  // In long double, a failure's taken as exactly 1 - p - d: the double would round it, and over
  // millions of steps that rounding leaks probability out of a chain.
  long double chance;
  double rounded;  // the same chance in double, a failure's as 1.0 - p - d
  bool losesPiece;
  bool usesProtection;  // one protection item spent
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

inline AttemptOutcomes attemptOutcomes(const Machine& machine, int32_t level) {
  const LevelRule& rule = machine.levels[level];
  const long double success = rule.successChance;
  const long double destroy = destroyChanceAt(rule);
  const double failureRounded = 1.0 - rule.successChance - destroyChanceAt(rule);
  const bool protectedAttempt = rule.protection != ProtectionUse::kNone;
  const bool perAttempt = rule.protection == ProtectionUse::kEachAttempt;
  AttemptOutcomes o{};
  if (success > 0.0L)
    o.outcomes[o.count++] = {Outcome::kSuccess, level + 1, success, rule.successChance, false,
                             perAttempt};
  const long double failure = 1.0L - success - destroy;
  if (failure > 0.0L)
    o.outcomes[o.count++] = {Outcome::kFailure, levelAfterFailureAt(rule), failure, failureRounded,
                             failureLosesPieceAt(rule), protectedAttempt};
  if (destroy > 0.0L)
    o.outcomes[o.count++] = {Outcome::kDestroyed, machine.replacementLevel, destroy,
                             destroyChanceAt(rule), true, false};
  return o;
}

// Whether the machine has an outcome that the level alone does not tell: a destruction beside a
// failure, or protection in use. The level-trace forms of the trial loop cannot run it.
constexpr bool hasOutcomesBeyondLevels(const Machine& machine) {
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
