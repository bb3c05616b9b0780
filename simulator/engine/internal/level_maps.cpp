#include "simulator/engine/internal/level_maps.h"

#include "simulator/rules/attempt_outcomes.h"

#include <cstring>

namespace enhance {

bool passReadsSetSuccessChance(const SimulationParameters& parameters) {
  return (parameters.countCoke == 1 || parameters.countEquipment == 1) &&
         parameters.attemptsPerSet >= internal::kReplayFromAttempts;
}

}  // namespace enhance

namespace enhance::internal {
namespace {

bool sameMachine(const Machine& a, const Machine& b) {
  if (a.top != b.top) return false;
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const LevelRule& x = a.levels[level];
    const LevelRule& y = b.levels[level];
    if (x.successChance != y.successChance || x.levelAfterFailure != y.levelAfterFailure ||
        x.failureLosesPiece != y.failureLosesPiece || x.cokePerAttempt != y.cokePerAttempt ||
        x.destroyChance != y.destroyChance || x.protectable != y.protectable ||
        x.protectedFailTo != y.protectedFailTo || x.protection != y.protection)
      return false;
  }
  return a.replacementLevel == b.replacementLevel &&
         a.protectionPerFailure == b.protectionPerFailure;
}

// The class counts and the buckets; whether the composed-map forms can run the machine.
void prepareClasses(TrialLoopTables& loop, const Machine& machine) {
  loop.targetReached = machine.top + 1;
  loop.stateCount = machine.top + 2;
  int32_t fewest = 0;
  while (fewest <= machine.top && machine.levels[fewest].successChance == 1.0) ++fewest;
  int32_t most = 0;
  while (most <= machine.top && machine.levels[most].successChance > 0.0) ++most;
  loop.fewestLevelsSucceeded = fewest;
  loop.drawClasses = most - fewest + 1;
  loop.noDraw = loop.drawClasses;
  loop.paddedClasses = loop.drawClasses + 1;

  int32_t dearest = 0;
  for (int32_t level = 0; level <= machine.top; ++level)
    if (machine.levels[level].cokePerAttempt > dearest)
      dearest = machine.levels[level].cokePerAttempt;

  // Draw m is (upper word << 21 | lower word >> 11), so m < t when upper < t >> 21 and m >= t
  // when upper > t >> 21: the upper word decides every threshold except one equal to it.
  DrawBuckets& buckets = loop.buckets;
  std::memset(&buckets, 0, sizeof buckets);
  bool shareBucket = false;
  bool notSplit = false;
  const int32_t thresholds = loop.drawClasses - 1;
  for (int b = 0; b < kBuckets; ++b) {
    const uint64_t first = uint64_t(b) << kBucketShift;
    const uint64_t last = (uint64_t(b + 1) << kBucketShift) - 1;
    int inside = 0;
    for (int32_t j = 0; j < thresholds && loop.fewestLevelsSucceeded + j <= machine.top; ++j) {
      const uint64_t t = loop.rules.thresholds[loop.fewestLevelsSucceeded + j] >> 21;
      if (t > last) ++buckets.leastClass[b];
      if (t >= first && t <= last) {
        ++inside;
        buckets.threshold[b] = static_cast<uint32_t>(t);
      }
    }
    if (inside > 1) shareBucket = true;
    buckets.leastPlusOne[b] = static_cast<uint8_t>(buckets.leastClass[b] + 1);
    const uint32_t threshold = buckets.threshold[b];
    const bool hasOne = inside > 0 && threshold != 0;
    buckets.subThreshold[b] = hasOne ? static_cast<uint8_t>(threshold >> (kBucketShift - 8)) : 0;
    // A zero byte would mean "no threshold"; bucket 0 must have none, as padding draws land there.
    if (inside > 0 && (buckets.subThreshold[b] == 0 || b == 0)) notSplit = true;
  }

  ComposedMapsDecline decline = ComposedMapsDecline::None;
  if (!loop.rules.chancesNeverRise) {
    decline = ComposedMapsDecline::ChancesRise;
  } else if (loop.stateCount > kCopyOffset) {
    decline = ComposedMapsDecline::TooManyStates;
  } else if (kDrawsPerGroup * dearest > 255) {
    decline = ComposedMapsDecline::GroupCokeOverAByte;
  } else if (shareBucket) {
    decline = ComposedMapsDecline::ThresholdsShareBucket;
  }
  loop.avx512Decline = decline;
  loop.avx2Decline = decline == ComposedMapsDecline::None && notSplit
                         ? ComposedMapsDecline::ThresholdNotSplit
                         : decline;
}

// The maps of one draw and of two in a row, for the pass's target.
void prepareMaps(TrialLoopTables& loop, const SimulationParameters& parameters) {
  const Machine& machine = loop.machine;
  const int32_t states = loop.stateCount;
  const int32_t reached = loop.targetReached;
  for (int32_t state = 0; state < states; ++state)
    loop.stepCoke[state] =
        static_cast<uint8_t>(state == reached ? 0 : machine.levels[state].cokePerAttempt);
  for (int32_t drawClass = 0; drawClass < loop.drawClasses; ++drawClass) {
    const int32_t succeeded = drawClass + loop.fewestLevelsSucceeded;
    for (int32_t state = 0; state < states; ++state) {
      int32_t next = state;
      bool losesPiece = false;
      if (state == reached) {
        // stays
      } else if (state < succeeded) {
        next = state + 1 == parameters.targetLevel ? reached : state + 1;
      } else {
        next = machine.levels[state].levelAfterFailure;
        losesPiece = machine.levels[state].failureLosesPiece;
      }
      loop.stepMap[drawClass][state] = static_cast<uint8_t>(next);
      loop.stepPieces[drawClass][state] = losesPiece;
    }
  }

  // "No draw" leaves every state where it is, at no cost.
  const int32_t padded = loop.paddedClasses;
  uint8_t stepMap[kMaxPaddedClasses][kMaxStates];
  uint8_t stepPieces[kMaxPaddedClasses][kMaxStates];
  uint8_t stepCoke[kMaxPaddedClasses][kMaxStates];
  for (int32_t drawClass = 0; drawClass < padded; ++drawClass) {
    for (int32_t state = 0; state < states; ++state) {
      const bool drawn = drawClass != loop.noDraw;
      stepMap[drawClass][state] =
          drawn ? loop.stepMap[drawClass][state] : static_cast<uint8_t>(state);
      stepPieces[drawClass][state] = drawn ? loop.stepPieces[drawClass][state] : 0;
      stepCoke[drawClass][state] = drawn ? loop.stepCoke[state] : 0;
    }
  }
  for (int32_t first = 0; first < padded; ++first) {
    for (int32_t second = 0; second < padded; ++second) {
      LaneTable& map = loop.pairMaps[padded * first + second];
      LaneTable& costs = loop.pairCosts[padded * first + second];
      // Unused lanes lead to the reached state, so that every lane stays a valid index.
      std::memset(map.bytes, reached, kCopyOffset);
      std::memset(map.bytes + kCopyOffset, reached + kCopyOffset, 64 - kCopyOffset);
      std::memset(costs.bytes, 0, sizeof costs.bytes);
      for (int32_t state = 0; state < states; ++state) {
        const int32_t middle = stepMap[first][state];
        const int32_t last = stepMap[second][middle];
        map.bytes[state] = static_cast<uint8_t>(last);
        map.bytes[kCopyOffset + state] = static_cast<uint8_t>(last + kCopyOffset);
        costs.bytes[state] =
            static_cast<uint8_t>(stepCoke[first][state] + stepCoke[second][middle]);
        costs.bytes[kCopyOffset + state] =
            static_cast<uint8_t>(stepPieces[first][state] + stepPieces[second][middle]);
      }
    }
  }
}

}  // namespace

const char* composedMapsDeclineReason(ComposedMapsDecline decline) {
  switch (decline) {
    case ComposedMapsDecline::None:
      return "none";
    case ComposedMapsDecline::ChancesRise:
      return "a success chance rises with the level";
    case ComposedMapsDecline::TooManyStates:
      return "two copies of a map over the levels do not fit 64 bytes";
    case ComposedMapsDecline::GroupCokeOverAByte:
      return "the coke of 8 attempts at the dearest price exceeds 255";
    case ComposedMapsDecline::ThresholdsShareBucket:
      return "two success chances lie within the same 1/32";
    case ComposedMapsDecline::ThresholdNotSplit:
      return "a success chance lies below 1/32 or less than 1/8192 above a multiple of 1/32";
    case ComposedMapsDecline::OutcomesBeyondLevels:
      return "an attempt can destroy the piece beside failing, or is protected";
  }
  return "unknown";
}

void prepareTrialLoopTables(TrialLoopTables& loop, const Machine& machine,
                            const SimulationParameters& parameters, const PassPlan& plan) {
  // The draw ranges and buckets take a few hundred thousand compares: once per machine, not once
  // per pass or slice. A fresh record (zeroed) has top 0, which no machine has.
  if (!sameMachine(loop.machine, machine) || loop.stateCount == 0) {
    loop.machine = machine;
    prepareFourfoldRules(loop.rules, machine);
    prepareClasses(loop, machine);
    loop.outcomesBeyondLevels = hasOutcomesBeyondLevels(machine);
    if (loop.outcomesBeyondLevels)
      loop.avx2Decline = loop.avx512Decline = ComposedMapsDecline::OutcomesBeyondLevels;
  }
  loop.parameters = parameters;
  loop.countsCosts = parameters.countCoke == 1 || parameters.countEquipment == 1;
  // Costs take about a sixth of a long set's time. Below a thousand attempts, or where a quarter
  // of the sets or more succeed, the copy of the generator and the second run would not pay.
  loop.replaysSuccesses = passReadsSetSuccessChance(parameters) && plan.setSuccessChance < 0.25;
  prepareMaps(loop, parameters);
}

}  // namespace enhance::internal
