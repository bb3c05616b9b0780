#include "simulator/engine/internal/level_maps.h"

#include <cstring>

namespace enhance {

bool passReadsSetSuccessChance(const SimulationParameters& parameters) {
  return (parameters.countCoke == 1 || parameters.countEquipment == 1) &&
         parameters.attemptsPerSet >= internal::kReplayFromAttempts;
}

}  // namespace enhance

namespace enhance::internal {

void prepareTrialLoopTables(TrialLoopTables& loop, const SimulationParameters& parameters,
                            const PassPlan& plan) {
  loop.parameters = parameters;
  loop.countsCosts = parameters.countCoke == 1 || parameters.countEquipment == 1;
  // Costs take about a sixth of a long set's time. Below a thousand attempts, or where a quarter
  // of the sets or more succeed, the copy of the generator and the second run would not pay.
  loop.replaysSuccesses = passReadsSetSuccessChance(parameters) && plan.setSuccessChance < 0.25;

  for (int32_t state = 0; state < kStateCount; ++state)
    loop.stepCoke[state] =
        static_cast<uint8_t>(state == kTargetReached ? 0 : kLevelRules[state].cokePerAttempt);
  for (int32_t drawClass = 0; drawClass < kDrawClasses; ++drawClass) {
    const int32_t succeeded = drawClass + kFewestLevelsSucceeded;
    for (int32_t state = 0; state < kStateCount; ++state) {
      int32_t next = state;
      bool losesPiece = false;
      if (state == kTargetReached) {
        // stays
      } else if (state < succeeded) {
        next = state + 1 == parameters.targetLevel ? kTargetReached : state + 1;
      } else {
        next = kLevelRules[state].levelAfterFailure;
        losesPiece = kLevelRules[state].failureLosesPiece;
      }
      loop.stepMap[drawClass][state] = static_cast<uint8_t>(next);
      loop.stepPieces[drawClass][state] = losesPiece;
    }
  }

  // "No draw" leaves every state where it is, at no cost.
  uint8_t stepMap[kPaddedClasses][kStateCount];
  uint8_t stepPieces[kPaddedClasses][kStateCount];
  uint8_t stepCoke[kPaddedClasses][kStateCount];
  for (int32_t drawClass = 0; drawClass < kPaddedClasses; ++drawClass) {
    for (int32_t state = 0; state < kStateCount; ++state) {
      const bool drawn = drawClass != kNoDraw;
      stepMap[drawClass][state] =
          drawn ? loop.stepMap[drawClass][state] : static_cast<uint8_t>(state);
      stepPieces[drawClass][state] = drawn ? loop.stepPieces[drawClass][state] : 0;
      stepCoke[drawClass][state] = drawn ? loop.stepCoke[state] : 0;
    }
  }
  for (int32_t first = 0; first < kPaddedClasses; ++first) {
    for (int32_t second = 0; second < kPaddedClasses; ++second) {
      LaneTable& map = loop.pairMaps[kPaddedClasses * first + second];
      LaneTable& costs = loop.pairCosts[kPaddedClasses * first + second];
      // Unused lanes lead to the reached state, so that every lane stays a valid index.
      std::memset(map.bytes, kTargetReached, kCopyOffset);
      std::memset(map.bytes + kCopyOffset, kTargetReached + kCopyOffset, 64 - kCopyOffset);
      std::memset(costs.bytes, 0, sizeof costs.bytes);
      for (int32_t state = 0; state < kStateCount; ++state) {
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

}  // namespace enhance::internal
