// A machine's rules restated for the scalar trial loop, built when a pass starts: what a draw
// succeeds at without knowing the level, and the level after a failure as one shift of a
// constant. A machine that does not allow these shortcuts runs the plain attempt instead.
#pragma once

#include <cstdint>

#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine.h"

namespace enhance {

// A draw u is m * 2^-53 for a 53-bit integer m, and p * 2^53 is exact, so u < p exactly when
// m < ceil(p * 2^53).
constexpr uint64_t drawThreshold(double p) {
  const double scaled = p * 0x1p53;
  const uint64_t whole = static_cast<uint64_t>(scaled);
  return static_cast<double>(whole) < scaled ? whole + 1 : whole;
}

// The thresholds of one attempt's draw: below successBelow it succeeds, below destroyBelow it
// destroys the piece (a destroy chance), and from there up it fails. Taken from the outcomes'
// double chances, so that every form of the loop draws against the same integers.
struct DrawThresholds {
  uint64_t successBelow;
  uint64_t destroyBelow;
};

constexpr DrawThresholds drawThresholdsOf(const AttemptOutcomes& outcomes) {
  double success = 0.0;
  double destroy = 0.0;
  for (int32_t i = 0; i < outcomes.count; ++i) {
    if (outcomes.outcomes[i].kind == Outcome::kSuccess) success = outcomes.outcomes[i].rounded;
    if (outcomes.outcomes[i].kind == Outcome::kDestroyed) destroy = outcomes.outcomes[i].rounded;
  }
  return {drawThreshold(success), drawThreshold(success + destroy)};
}

// The trial loop carries four times the level (a "fourfold level"), which is what the failure
// shift wants. The count of levels a draw succeeds at, times four, by the draw's top 12 bits;
// -1 for the few ranges with a threshold inside them.
inline constexpr int kDrawRangeShift = 53 - 12;
inline constexpr int32_t kDrawRanges = 1 << 12;

// Field L of the failure constant, at bit 4L, holds four times the level after failing at L.
inline constexpr uint32_t kFailureFieldMask = 0x1C;  // four times a level of 0..7

struct FourfoldRules {
  int32_t levels;  // top + 1
  uint64_t thresholds[kMaxMachineLevels];
  int32_t levelAfterFailure[kMaxMachineLevels];
  // With chances that never rise, a draw succeeds at exactly the levels below some count, which
  // does not depend on the level: the loop finds it off its critical path.
  bool chancesNeverRise;
  // Every level after a failure packs into failureFields (see makeFailureFields).
  bool failureFieldsFit;
  uint64_t failureFields;
  int8_t fourfoldLevels[kDrawRanges];
};

void prepareFourfoldRules(FourfoldRules& rules, const Machine& machine);

// Whether the machine's chances never rise with the level.
bool chancesNeverRise(const Machine& machine);

// The levels, counted from +0, that an attempt with the 53-bit draw m succeeds at, when the
// chances never rise.
inline int32_t levelsSucceededByExactly(const FourfoldRules& rules, uint64_t m) {
  int32_t levels = 0;
  for (int32_t level = 0; level < rules.levels; ++level) levels += m < rules.thresholds[level];
  return levels;
}

// Four times the same.
inline int32_t fourfoldLevelsSucceededBy(const FourfoldRules& rules, uint64_t m) {
  const int32_t fourfold = rules.fourfoldLevels[m >> kDrawRangeShift];
  if (fourfold >= 0) [[likely]]
    return fourfold;
  return 4 * levelsSucceededByExactly(rules, m);
}

// The shift takes the fourfold level mod 64, so a top of +16 (64) reads the field of +0.
inline int32_t fourfoldLevelAfterFailure(const FourfoldRules& rules, int32_t fourfoldLevel) {
  return static_cast<int32_t>((rules.failureFields >> (fourfoldLevel & 63)) & kFailureFieldMask);
}

}  // namespace enhance
