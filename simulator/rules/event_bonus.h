// An event's bonus on a machine: every chance below the top multiplied by `scale`, then `add`
// percentage points added. The top stays at 0: no bonus makes a level above it.
//
// In double, for each level below the top: chance * scale + add / 100, each operation rounded
// to nearest. A chance and an add written as decimals that cancel exactly (0.011 and -1.1) can
// leave a residue of a few 1e-18 either side of 0 after that rounding; likewise just below 1.
// The player meant 0 or 1 there, so a result within kBonusSnap of either counts as it: at or
// below kBonusSnap is refused (no chance left), at or above 1 - kBonusSnap becomes 1, as does
// anything above 1 (on a level with a destroy chance d, 1 - d takes the place of 1: the bonus
// raises the success, never the destruction). kBonusSnap is far above every such residue and far
// below any chance a game would print.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"
#include "simulator/rules/state_cap.h"

namespace enhance {

inline constexpr double kMinBonusScale = 0.0;  // excluded
inline constexpr double kMaxBonusScale = 100.0;
inline constexpr double kMinBonusAdd = -100.0;
inline constexpr double kMaxBonusAdd = 100.0;
inline constexpr double kBonusSnap = 1e-12;

struct EventBonus {
  double scale;  // 0 < scale <= 100; 1 for none
  double add;    // percentage points, -100..100; 0 for none
};

inline constexpr EventBonus kNoBonus = {1.0, 0.0};

enum class BonusStatus {
  Applied,
  ScaleOutOfRange,
  AddOutOfRange,
  NoChanceLeft,  // some level's chance came to 0 or below; `level` names the first
  TooManyStates,  // a rising chance lowered so far that its counter passes the state cap
};

struct BonusResult {
  BonusStatus status;
  int32_t level;  // for NoChanceLeft; 0 otherwise
};

// Applies the bonus to `machine` (a valid one: findMachineProblem), which is left as it was when
// the bonus is refused.
inline BonusResult applyEventBonus(Machine& machine, EventBonus bonus) {
  // Written so that a NaN fails each test.
  if (!(bonus.scale > kMinBonusScale && bonus.scale <= kMaxBonusScale))
    return {BonusStatus::ScaleOutOfRange, 0};
  if (!(bonus.add >= kMinBonusAdd && bonus.add <= kMaxBonusAdd))
    return {BonusStatus::AddOutOfRange, 0};
  double chances[kMaxMachineLevels] = {};
  for (int32_t level = 0; level < machine.top; ++level) {
    const double chance = machine.levels[level].successChance * bonus.scale + bonus.add / 100.0;
    if (!(chance > kBonusSnap)) return {BonusStatus::NoChanceLeft, level};
    // A destroy chance keeps its share: the success takes at most the rest.
    const double room = 1.0 - machine.levels[level].destroyChance;
    chances[level] = chance >= room - kBonusSnap ? room : chance;
  }
  Machine bonused = machine;
  for (int32_t level = 0; level < machine.top; ++level) {
    LevelRule& rule = bonused.levels[level];
    rule.successChance = chances[level];
    // A chance that rises stops at the higher of its max and its chance (chanceCeiling): the
    // max follows a chance raised past it, so the machine says the same and stays valid.
    if (rule.successStep > 0.0 && rule.successMax < rule.successChance)
      rule.successMax = rule.successChance;
  }
  // Lowering a rising chance adds failures before its ceiling, and so states.
  if (findStateCapProblem(bonused).key != StateCapKey::None) return {BonusStatus::TooManyStates, 0};
  machine = bonused;
  return {BonusStatus::Applied, 0};
}

}  // namespace enhance
