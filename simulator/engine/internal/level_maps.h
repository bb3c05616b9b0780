// A machine's rules as maps of the level, one per kind of draw, built from the machine when a
// pass starts: what the composed-map trial loop works with. Plain C++; fixed arrays sized for the
// largest machine, so that a pass allocates nothing for them.
#pragma once

#include <cstdint>

#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance::internal {

// A set is in one of these states: a level, or "the target was reached by a success" (one past
// the top), which nothing leaves. A failure that lands on the target leaves the set at that level.
inline constexpr int32_t kMaxStates = kMaxMachineLevels + 1;
// A draw's class: how many levels it succeeds at, less the fewest possible. Plus "no draw".
inline constexpr int32_t kMaxPaddedClasses = kMaxMachineLevels + 1;
inline constexpr int32_t kMaxPairClasses = kMaxPaddedClasses * kMaxPaddedClasses;

// The draws whose costs a composed map carries: their coke must fit in a byte.
inline constexpr int32_t kDrawsPerGroup = 8;

// A map over the states, with its costs, in the 64-byte layout a byte permute takes: the map in
// bytes 0..states-1 and again plus 32 in bytes 32.., so that a map applied to a map keeps both
// copies; coke in bytes 0.. and lost pieces in bytes 32.. of the costs.
inline constexpr int32_t kCopyOffset = 32;

// The upper word of a draw's top five bits pick one of 32 buckets; the composed-map forms
// classify draws by bucket.
inline constexpr int kBucketShift = 27;
inline constexpr int kBuckets = 32;

struct alignas(64) LaneTable {
  uint8_t bytes[64];
};

// Why a composed-map form cannot run a machine; None: it can.
enum class ComposedMapsDecline {
  None,
  ChancesRise,            // a draw's class must not depend on the level
  TooManyStates,          // two copies of a map over the states fit 64 bytes
  GroupCokeOverAByte,     // a group's coke is summed in a byte
  ThresholdsShareBucket,  // at most one success chance inside each 1/32 of the draws
  ThresholdNotSplit,      // (AVX2) no chance below 1/32, nor with a zero byte under its bucket
  OutcomesBeyondLevels,   // a destruction beside a failure, or protection: the level cannot tell
};

const char* composedMapsDeclineReason(ComposedMapsDecline decline);

// The bucket tables the composed-map forms classify draws by: the class of a bucket's draws is
// its least class, plus one below the one threshold that may lie inside it (0: below no word).
struct alignas(64) DrawBuckets {
  uint32_t leastClass[kBuckets];
  uint32_t threshold[kBuckets];
  // The AVX2 form's: the least class plus one, and the byte below the bucket bits of the
  // threshold (0: none).
  uint8_t leastPlusOne[kBuckets];
  uint8_t subThreshold[kBuckets];
};

// Everything a pass's sets share: the machine, the parameters and the maps for its target.
struct TrialLoopTables {
  Machine machine;
  SimulationParameters parameters;
  FourfoldRules rules;  // the scalar form's
  bool countsCosts;     // coke or pieces asked for
  bool outcomesBeyondLevels;  // the outcome walk runs the sets (hasOutcomesBeyondLevels)
  // Sets long and seldom successful: the composed-map loop runs them without costs, and goes
  // over a successful one again with them (the same draws), rather than carry costs through all.
  bool replaysSuccesses;
  ComposedMapsDecline avx512Decline;
  ComposedMapsDecline avx2Decline;
  int32_t targetReached;          // the state: top + 1
  int32_t stateCount;             // top + 2
  int32_t fewestLevelsSucceeded;  // by any draw: the levels that always succeed
  int32_t drawClasses;
  int32_t noDraw;         // the class of "no draw", past the end of a block
  int32_t paddedClasses;  // drawClasses + 1
  DrawBuckets buckets;
  // One draw of each class, for the walks one draw at a time.
  uint8_t stepMap[kMaxPaddedClasses][kMaxStates];
  uint8_t stepPieces[kMaxPaddedClasses][kMaxStates];
  uint8_t stepCoke[kMaxStates];
  // Two draws in a row, by paddedClasses * first class + second class.
  LaneTable pairMaps[kMaxPairClasses];
  LaneTable pairCosts[kMaxPairClasses];
};

inline int32_t drawClass(const TrialLoopTables& loop, uint64_t m) {
  return (fourfoldLevelsSucceededBy(loop.rules, m) >> 2) - loop.fewestLevelsSucceeded;
}

inline constexpr int32_t kReplayFromAttempts = 1000;

// Builds the tables for a pass of the machine; with costs and long sets, the plan's chance that a
// set succeeds chooses whether successes are replayed. The machine's own tables are rebuilt only
// when the machine differs from the last one built.
void prepareTrialLoopTables(TrialLoopTables& loop, const Machine& machine,
                            const SimulationParameters& parameters, const PassPlan& plan);

}  // namespace enhance::internal
