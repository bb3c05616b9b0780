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
        x.protectedFailTo != y.protectedFailTo || x.protection != y.protection ||
        x.successStep != y.successStep || x.successMax != y.successMax || x.pity != y.pity)
      return false;
  }
  return a.replacementLevel == b.replacementLevel &&
         a.protectionPerFailure == b.protectionPerFailure &&
         a.chanceTimeAfter == b.chanceTimeAfter;
}

// The distinct thresholds, the largest first, and the classes by range of draws.
void prepareDrawClasses(TrialLoopTables& loop) {
  constexpr uint64_t kAlways = uint64_t{1} << 53;
  int32_t count = 0;
  for (int32_t level = 0; level < loop.rules.levels; ++level) {
    const uint64_t t = loop.rules.thresholds[level];
    if (t == 0 || t >= kAlways) continue;  // never or always: no draw decides it
    int32_t at = 0;
    while (at < count && loop.classThresholds[at] > t) ++at;
    if (at < count && loop.classThresholds[at] == t) continue;
    for (int32_t j = count; j > at; --j) loop.classThresholds[j] = loop.classThresholds[j - 1];
    loop.classThresholds[at] = t;
    ++count;
  }
  loop.distinctThresholds = count;
  loop.drawClasses = count + 1;
  loop.noDraw = loop.drawClasses;
  loop.paddedClasses = loop.drawClasses + 1;
  for (uint64_t range = 0; range < kDrawRanges; ++range) {
    const int32_t atFirst = drawClassExactly(loop, range << kDrawRangeShift);
    const int32_t atLast = drawClassExactly(loop, ((range + 1) << kDrawRangeShift) - 1);
    loop.rangeClass[range] = static_cast<int8_t>(atFirst == atLast ? atFirst : -1);
  }
}

// The buckets and the loose thresholds; whether the composed-map forms can run the machine.
void prepareBuckets(TrialLoopTables& loop, const Machine& machine) {
  int32_t dearest = 0;
  for (int32_t level = 0; level <= machine.top; ++level)
    if (machine.levels[level].cokePerAttempt > dearest)
      dearest = machine.levels[level].cokePerAttempt;

  // Draw m is (upper word << 21 | lower word >> 11), so m < t when upper < t >> 21 and m >= t
  // when upper > t >> 21: the upper word decides every threshold except one equal to it, and
  // one whose lower 21 bits are zero (then m < t exactly when upper < t >> 21).
  DrawBuckets& buckets = loop.buckets;
  std::memset(&buckets, 0, sizeof buckets);
  bool loose[kMaxMachineLevels] = {};
  for (int32_t j = 0; j < loop.distinctThresholds; ++j) {
    const uint64_t t = loop.classThresholds[j] >> 21;
    const int b = static_cast<int>(t >> kBucketShift);
    const bool onTheBucketsStart =
        t == uint64_t(b) << kBucketShift && (loop.classThresholds[j] & 0x1FFFFF) == 0;
    if (onTheBucketsStart) continue;
    const uint8_t sub = static_cast<uint8_t>(t >> kPrefixShift);
    if (buckets.threshold[b] == 0 && sub != 0 && t != 0) {
      buckets.threshold[b] = static_cast<uint32_t>(t);
      buckets.subThreshold[b] = sub;
    } else {
      loose[j] = true;
      buckets.looseThreshold[buckets.looseCount] = static_cast<uint32_t>(t);
      buckets.loosePrefix[buckets.looseCount] = static_cast<int16_t>(t >> kPrefixShift);
      ++buckets.looseCount;
    }
  }
  for (int b = 0; b < kBuckets; ++b) {
    const uint64_t last = (uint64_t(b + 1) << kBucketShift) - 1;
    for (int32_t j = 0; j < loop.distinctThresholds; ++j)
      if (!loose[j] && (loop.classThresholds[j] >> 21) > last) ++buckets.leastClass[b];
    buckets.leastPlusOne[b] = static_cast<uint8_t>(buckets.leastClass[b] + 1);
  }

  loop.groupCokeOverAByte = kDrawsPerGroup * dearest > 255;
  const bool scalarPacks = loop.rules.chancesNeverRise && loop.rules.failureFieldsFit;
  loop.machineDecline = ComposedMapsDecline::None;
  if (loop.stateCount > kCopyOffset)
    loop.machineDecline = ComposedMapsDecline::TooManyStates;
  else if (scalarPacks && buckets.looseCount > kMostLooseThresholdsBeforeScalar)
    loop.machineDecline = ComposedMapsDecline::LooseOutrunScalar;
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
    // Every draw of the class succeeds at the same levels as its least one.
    const uint64_t least =
        drawClass < loop.distinctThresholds ? loop.classThresholds[drawClass] : 0;
    for (int32_t state = 0; state < states; ++state) {
      int32_t next = state;
      bool losesPiece = false;
      if (state == reached) {
        // stays
      } else if (least < loop.rules.thresholds[state]) {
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
    case ComposedMapsDecline::TooManyStates:
      return "two copies of a map over the levels do not fit 64 bytes";
    case ComposedMapsDecline::GroupCokeOverAByte:
      return "the coke of 8 attempts at the dearest price exceeds 255";
    case ComposedMapsDecline::LooseOutrunScalar:
      static_assert(kMostLooseThresholdsBeforeScalar == 12, "the reason names the count");
      return "more than 12 success chances share a 1/32 with another, and the scalar form runs "
             "this machine faster";
    case ComposedMapsDecline::OutcomesBeyondLevels:
      return "an attempt can destroy the piece beside failing, is protected, or counts failures";
  }
  return "unknown";
}

ComposedMapsDecline composedMapsDecline(const TrialLoopTables& loop) {
  if (loop.machineDecline != ComposedMapsDecline::None) return loop.machineDecline;
  // Without costs the loop never reads a group's coke.
  if (loop.countsCosts && loop.groupCokeOverAByte) return ComposedMapsDecline::GroupCokeOverAByte;
  return ComposedMapsDecline::None;
}

void prepareTrialLoopTables(TrialLoopTables& loop, const Machine& machine,
                            const SimulationParameters& parameters, const PassPlan& plan) {
  // The draw ranges and buckets take a few hundred thousand compares: once per machine, not once
  // per pass or slice. A fresh record (zeroed) has top 0, which no machine has.
  if (!sameMachine(loop.machine, machine) || loop.stateCount == 0) {
    loop.machine = machine;
    prepareFourfoldRules(loop.rules, machine);
    loop.targetReached = machine.top + 1;
    loop.stateCount = machine.top + 2;
    prepareDrawClasses(loop);
    prepareBuckets(loop, machine);
    loop.outcomesBeyondLevels = hasOutcomesBeyondLevels(machine);
    if (loop.outcomesBeyondLevels) {
      loop.machineDecline = ComposedMapsDecline::OutcomesBeyondLevels;
      prepareStateWalk(loop.walk, machine);
    }
  }
  loop.parameters = parameters;
  loop.countsCosts = parameters.countCoke == 1 || parameters.countEquipment == 1;
  // Costs take about a sixth of a long set's time. Below a thousand attempts, or where a quarter
  // of the sets or more succeed, the copy of the generator and the second run would not pay.
  loop.replaysSuccesses = passReadsSetSuccessChance(parameters) && plan.setSuccessChance < 0.25;
  prepareMaps(loop, parameters);
}

}  // namespace enhance::internal
