// A machine's rules as maps of the level, one per kind of draw, built from the machine when a
// pass starts: what the composed-map trial loop works with. Plain C++; fixed arrays sized for the
// largest machine, so that a pass allocates nothing for them.
#pragma once

#include <cstdint>

#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/engine/internal/state_walk.h"
#include "simulator/engine/pass_plan.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance::internal {

// A set is in one of these states: a level, or "the target was reached by a success" (one past
// the top), which nothing leaves. A failure that lands on the target leaves the set at that level.
inline constexpr int32_t kMaxStates = kMaxMachineLevels + 1;
// A draw's class: how many of the machine's distinct success thresholds it lies below. A level
// succeeds on the classes above its own threshold's rank, so the class never depends on the level,
// whatever the order of the chances; equal chances share a threshold. Plus "no draw".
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
// The AVX2 form reads 13 bits of the upper word: the bucket and the byte below it.
inline constexpr int kPrefixShift = kBucketShift - 8;

struct alignas(64) LaneTable {
  uint8_t bytes[64];
};

// Why a composed-map form cannot run a machine; None: it can.
enum class ComposedMapsDecline {
  None,
  TooManyStates,       // two copies of a map over the states fit 64 bytes
  GroupCokeOverAByte,  // a group's coke is summed in a byte (only where costs are counted)
  LooseOutrunScalar,   // so many loose thresholds that the scalar form's packed rules run faster
  // A destruction beside a failure, protection or a counter: the level cannot tell the outcome.
  OutcomesBeyondLevels,
};

// Each loose threshold is one more compare of every vector of draws (about 0.03 ns a draw on
// AVX2, 0.045 on AVX-512, against 1.7 ns for the scalar form): beyond this many, the scalar form
// is faster where it packs the machine's rules (FourfoldRules::failureFieldsFit, chances that
// never rise), and slower by far where it does not.
inline constexpr int32_t kMostLooseThresholdsBeforeScalar = 12;

const char* composedMapsDeclineReason(ComposedMapsDecline decline);

struct TrialLoopTables;
// Why the composed-map forms cannot run the tables' pass: the machine's decline, else the pass's.
ComposedMapsDecline composedMapsDecline(const TrialLoopTables& loop);

// The tables the composed-map forms classify draws by. A draw's class is its bucket's least
// class, plus one below the bucket's threshold (its upper word; 0: none), plus one below each of
// the loose thresholds, which every draw is compared with: those that share a bucket with its
// threshold, or (for the AVX2 form's sake) have a zero byte under their bucket bits. A draw whose
// upper word equals a threshold's (or whose 13 bits equal a loose threshold's) is classified
// exactly. A threshold on a bucket's first draw needs neither: the bucket decides it.
struct alignas(64) DrawBuckets {
  uint32_t leastClass[kBuckets];
  uint32_t threshold[kBuckets];
  // The AVX2 form's: the least class plus one, and the byte below the bucket bits of the
  // threshold (0: none, which every draw lies at or above).
  uint8_t leastPlusOne[kBuckets];
  uint8_t subThreshold[kBuckets];
  int32_t looseCount;
  uint32_t looseThreshold[kMaxMachineLevels];  // upper words
  int16_t loosePrefix[kMaxMachineLevels];      // their top 13 bits
};

// Everything a pass's sets share: the machine, the parameters and the maps for its target.
struct TrialLoopTables {
  Machine machine;
  SimulationParameters parameters;
  FourfoldRules rules;  // the scalar form's
  bool countsCosts;     // coke or pieces asked for
  bool outcomesBeyondLevels;  // the walk over states runs the sets (hasOutcomesBeyondLevels)
  StateWalkTable walk;        // built only then
  // Sets long and seldom successful: the composed-map loop runs them without costs, and goes
  // over a successful one again with them (the same draws), rather than carry costs through all.
  bool replaysSuccesses;
  // The machine's decline, whatever the pass; and whether a group's coke passes a byte, which
  // declines the passes that count costs.
  ComposedMapsDecline machineDecline;
  bool groupCokeOverAByte;
  int32_t targetReached;  // the state: top + 1
  int32_t stateCount;     // top + 2
  // The distinct thresholds strictly between 0 and 2^53, the largest first: class c is the
  // draws in [classThresholds[c], classThresholds[c - 1]).
  int32_t distinctThresholds;
  uint64_t classThresholds[kMaxMachineLevels];
  // A draw's class by its top 12 bits; -1 for the few ranges with a threshold inside them.
  int8_t rangeClass[kDrawRanges];
  int32_t drawClasses;    // distinctThresholds + 1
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

// The class of the 53-bit draw m counted threshold by threshold.
inline int32_t drawClassExactly(const TrialLoopTables& loop, uint64_t m) {
  int32_t below = 0;
  for (int32_t j = 0; j < loop.distinctThresholds; ++j) below += m < loop.classThresholds[j];
  return below;
}

inline int32_t drawClass(const TrialLoopTables& loop, uint64_t m) {
  const int32_t byRange = loop.rangeClass[m >> kDrawRangeShift];
  if (byRange >= 0) [[likely]]
    return byRange;
  return drawClassExactly(loop, m);
}

inline constexpr int32_t kReplayFromAttempts = 1000;

// Builds the tables for a pass of the machine; with costs and long sets, the plan's chance that a
// set succeeds chooses whether successes are replayed. The machine's own tables are rebuilt only
// when the machine differs from the last one built.
void prepareTrialLoopTables(TrialLoopTables& loop, const Machine& machine,
                            const SimulationParameters& parameters, const PassPlan& plan);

}  // namespace enhance::internal
