// The player's six answers, kept for the whole run.
#pragma once

#include <cstdint>

namespace enhance {

struct SimulationParameters {
  int32_t initialLevel;    // 0..15
  int32_t targetLevel;     // 1..16
  int32_t attemptsPerSet;  // 1..10000
  double repetitions;      // number of sets; at least 1, may have a fraction
  int32_t countCoke;       // 0 or 1
  int32_t countEquipment;  // 0 or 1
};

inline constexpr int32_t kMinInitialLevel = 0;
inline constexpr int32_t kMaxInitialLevel = 15;
inline constexpr int32_t kMinTargetLevel = 1;
inline constexpr int32_t kMaxTargetLevel = 16;
inline constexpr int32_t kMinAttemptsPerSet = 1;
inline constexpr int32_t kMaxAttemptsPerSet = 10000;
inline constexpr double kMinRepetitions = 1.0;
// Above 2^53 a double set counter stops growing and the pass would never end.
inline constexpr double kMaxRepetitions = 9007199254740991.0;

}  // namespace enhance
