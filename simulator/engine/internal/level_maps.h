// The machine's rules as maps of the level, one per kind of draw, derived from the rules table:
// what the composed-map trial loop works with. Plain C++; built once per pass.
#pragma once

#include <cstdint>

#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine_rules.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance::internal {

// A set is in one of these states: a level, or "the target was reached by a success", which
// nothing leaves. A failure that lands on the target leaves the set at that level.
inline constexpr int32_t kTargetReached = kLevelCount;
inline constexpr int32_t kStateCount = kLevelCount + 1;

// A draw succeeds at the levels below some count, which lies between these two: the levels
// that always succeed and those that can.
constexpr int32_t fewestLevelsSucceeded() {
  int32_t levels = 0;
  while (levels < kLevelCount && kLevelRules[levels].successChance == 1.0) ++levels;
  return levels;
}
constexpr int32_t mostLevelsSucceeded() {
  int32_t levels = 0;
  while (levels < kLevelCount && kLevelRules[levels].successChance > 0.0) ++levels;
  return levels;
}
inline constexpr int32_t kFewestLevelsSucceeded = fewestLevelsSucceeded();
inline constexpr int32_t kMostLevelsSucceeded = mostLevelsSucceeded();

// A draw's class: how many levels it succeeds at, less the fewest possible.
inline constexpr int32_t kDrawClasses = kMostLevelsSucceeded - kFewestLevelsSucceeded + 1;
// The levels whose chance is neither 0 nor 1 decide the class: one threshold each.
inline constexpr int32_t kClassThresholds = kDrawClasses - 1;

inline int32_t drawClass(uint64_t m) {
  return (fourfoldLevelsSucceededBy(m) >> 2) - kFewestLevelsSucceeded;
}

// Past the end of a block the composed-map loop pads its groups with "no draw", which moves no
// state and costs nothing: one class more than the draws have.
inline constexpr int32_t kNoDraw = kDrawClasses;
inline constexpr int32_t kPaddedClasses = kDrawClasses + 1;

// The two draws of a pair in one index, first draw's class first.
inline constexpr int32_t kPairClasses = kPaddedClasses * kPaddedClasses;

// The draws whose costs a composed map carries: their coke must fit in a byte.
inline constexpr int32_t kDrawsPerGroup = 8;
static_assert(kDrawsPerGroup * largestCokePerAttempt() <= 255 && kDrawsPerGroup <= 255,
              "the coke and the pieces of a group of draws are summed in bytes");

// A map over the states, with its costs, in the 64-byte layout a byte permute takes: the map in
// bytes 0..kStateCount-1 and again plus 32 in bytes 32.., so that a map applied to a map keeps
// both copies; coke in bytes 0.. and lost pieces in bytes 32.. of the costs.
inline constexpr int32_t kCopyOffset = 32;
static_assert(kStateCount <= kCopyOffset, "two copies of a map over the states fit in 64 bytes");

struct alignas(64) LaneTable {
  uint8_t bytes[64];
};

// Everything a pass's sets share: the parameters and the maps for its target.
struct TrialLoopTables {
  SimulationParameters parameters;
  bool countsCosts;  // coke or pieces asked for
  // Sets long and seldom successful: the composed-map loop runs them without costs, and goes
  // over a successful one again with them (the same draws), rather than carry costs through all.
  bool replaysSuccesses;
  // One draw of each class, for the walks one draw at a time.
  uint8_t stepMap[kDrawClasses][kStateCount];
  uint8_t stepPieces[kDrawClasses][kStateCount];
  uint8_t stepCoke[kStateCount];
  // Two draws in a row, by kPaddedClasses * first class + second class.
  LaneTable pairMaps[kPairClasses];
  LaneTable pairCosts[kPairClasses];
};

inline constexpr int32_t kReplayFromAttempts = 1000;

// Builds the tables for a pass; with costs and long sets, the plan's chance that a set succeeds
// chooses whether successes are replayed.
void prepareTrialLoopTables(TrialLoopTables& loop, const SimulationParameters& parameters,
                            const PassPlan& plan);

}  // namespace enhance::internal
