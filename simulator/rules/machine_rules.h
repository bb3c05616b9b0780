// The enhancement machine's rules, one row per level a piece can hold. Every other form of
// them (the trial loop's fast tables, the tallies, the exact analysis, the benchmarks' plain
// loop) is derived from this table: change a rule here and only here.
#pragma once

#include <array>
#include <cstdint>

namespace enhance {

// The highest level a piece can hold: a success from +15, reachable only when the start level
// is at or above the target (the set goes on past the start).
inline constexpr int32_t kTopLevel = 16;
inline constexpr int32_t kLevelCount = kTopLevel + 1;

// How a level's attempts use protection items, once the player protects them.
enum class ProtectionUse : uint8_t { kNone, kEachAttempt, kEachFailure };

struct LevelRule {
  double successChance;       // of an attempt made at this level; a success adds one level
  int32_t levelAfterFailure;  //
  bool failureLosesPiece;     // the replacement piece starts at levelAfterFailure
  int32_t cokePerAttempt;     //
  // Machines of other games: a chance of each attempt that destroys the piece (its replacement
  // starts at the machine's replacementLevel), the failures being the rest; and protection,
  // which the player may buy where `protectable`: a protected attempt never destroys, and every
  // failure goes to protectedFailTo. `protection` says whether the player protects this level.
  double destroyChance = 0.0;
  bool protectable = false;
  int32_t protectedFailTo = 0;
  ProtectionUse protection = ProtectionUse::kNone;
  // Counters of other games' machines. Each failure in a row that stays at this level, keeping
  // the piece, adds successStep to the chance, up to successMax; after `pity` such failures
  // (0: never) the next attempt here surely succeeds.
  double successStep = 0.0;
  double successMax = 0.0;
  int32_t pity = 0;
};

// Each chance is the double nearest the decimal shown. +16 has no entry in the game's own
// table: an attempt there draws like any other and always fails, losing the piece like any
// failure from +10 up.
inline constexpr LevelRule kLevelRules[kLevelCount] = {
    // chance  after  loses  coke
    {1.0, 0, false, 1},     // +0
    {1.0, 0, false, 2},     // +1
    {1.0, 0, false, 3},     // +2
    {0.997, 3, false, 4},   // +3 keeps its level
    {0.898, 3, false, 5},   // +4 to +6 drop one level
    {0.81, 4, false, 6},    // +5
    {0.752, 5, false, 7},   // +6
    {0.621, 0, false, 8},   // +7 to +9 go back to +0
    {0.537, 0, false, 9},   // +8
    {0.414, 0, false, 10},  // +9
    {0.339, 0, true, 12},   // +10 and up lose the piece; each attempt costs level + 2
    {0.28, 0, true, 13},    // +11
    {0.207, 0, true, 14},   // +12
    {0.173, 0, true, 15},   // +13
    {0.136, 0, true, 16},   // +14
    {0.101, 0, true, 17},   // +15
    {0.0, 0, true, 18},     // +16
};

// The chance of success by level before the attempt, for +0..+15: the game's own table, as the
// tests hold the engine to it. The product reads kLevelRules.
inline constexpr int32_t kTableLevels = kTopLevel;
inline constexpr std::array<double, kTableLevels> SuccessTable = [] {
  std::array<double, kTableLevels> table{};
  for (int32_t level = 0; level < kTableLevels; ++level)
    table[level] = kLevelRules[level].successChance;
  return table;
}();

// Limits every derived form may rely on; a table that breaks one does not compile.
constexpr bool rulesAreConsistent() {
  for (int32_t level = 0; level < kLevelCount; ++level) {
    const LevelRule& rule = kLevelRules[level];
    if (!(rule.successChance >= 0.0 && rule.successChance <= 1.0)) return false;
    // A success is told from a failure by the level going up.
    if (rule.levelAfterFailure < 0 || rule.levelAfterFailure > level) return false;
    if (rule.cokePerAttempt < 0) return false;
  }
  return kLevelRules[kTopLevel].successChance == 0.0;
}
static_assert(rulesAreConsistent(),
              "every chance lies in [0, 1], no failure raises the level, every price is "
              "non-negative, and +16 never succeeds (there is no +17)");

// The largest coke price of one attempt, which bounds what one set can cost.
constexpr int32_t largestCokePerAttempt() {
  int32_t largest = 0;
  for (const LevelRule& rule : kLevelRules)
    if (rule.cokePerAttempt > largest) largest = rule.cokePerAttempt;
  return largest;
}

}  // namespace enhance
