// The machine's rules restated for the trial loop, derived from the rules table at compile
// time: what a draw succeeds at without knowing the level, and the level after a failure as
// one shift of a constant.
#pragma once

#include <cstdint>

#include "simulator/rules/machine_rules.h"

namespace enhance {

// A draw u is m * 2^-53 for a 53-bit integer m, and p * 2^53 is exact, so u < p exactly when
// m < ceil(p * 2^53).
constexpr uint64_t drawThreshold(double p) {
  const double scaled = p * 0x1p53;
  const uint64_t whole = static_cast<uint64_t>(scaled);
  return static_cast<double>(whole) < scaled ? whole + 1 : whole;
}

constexpr bool chancesNeverRise() {
  for (int32_t level = 1; level < kLevelCount; ++level)
    if (kLevelRules[level].successChance > kLevelRules[level - 1].successChance) return false;
  return true;
}
static_assert(chancesNeverRise(),
              "the trial loop finds what a draw succeeds at without the level: it needs success "
              "chances that never rise with the level");

// With chances that never rise, a draw succeeds at exactly the levels below some count, which
// does not depend on the level: the trial loop finds it off its critical path.
constexpr int32_t levelsSucceededByExactly(uint64_t m) {
  int32_t levels = 0;
  for (int32_t level = 0; level < kLevelCount; ++level)
    levels += m < drawThreshold(kLevelRules[level].successChance);
  return levels;
}

// The trial loop carries four times the level (a "fourfold level"), which is what the shift
// below wants. The count of levels a draw succeeds at, times four, by the draw's top 12 bits;
// -1 for the few ranges with a threshold inside them.
inline constexpr int kDrawRangeShift = 53 - 12;

struct DrawRanges {
  int8_t fourfoldLevels[1 << 12];
};

constexpr DrawRanges makeDrawRanges() {
  DrawRanges ranges{};
  for (uint64_t range = 0; range < (1u << 12); ++range) {
    const int32_t atFirst = levelsSucceededByExactly(range << kDrawRangeShift);
    const int32_t atLast = levelsSucceededByExactly(((range + 1) << kDrawRangeShift) - 1);
    ranges.fourfoldLevels[range] = static_cast<int8_t>(atFirst == atLast ? 4 * atFirst : -1);
  }
  return ranges;
}

inline constexpr DrawRanges kDrawRanges = makeDrawRanges();

// Four times the number of levels, counted from +0, that an attempt with the 53-bit draw m
// succeeds at.
inline int32_t fourfoldLevelsSucceededBy(uint64_t m) {
  const int32_t fourfold = kDrawRanges.fourfoldLevels[m >> kDrawRangeShift];
  if (fourfold >= 0) [[likely]]
    return fourfold;
  return 4 * levelsSucceededByExactly(m);
}

// The level after a failure as one shift of a constant by the fourfold level, and a mask: no
// branch and no memory load on the loop's critical path. Field L, at bit 4L, holds four times
// the level after failing at L; the value's low two bits are zero, so its top bit may share bit
// 4L + 4 with the next field. The shift takes the fourfold level mod 64, so +16 (64) reads the
// field of +0.
inline constexpr uint32_t kFailureFieldMask = 0x1C;  // four times a level of 0..7

constexpr bool failureFieldsFit() {
  for (int32_t level = 0; level < kLevelCount; ++level) {
    const int32_t after = kLevelRules[level].levelAfterFailure;
    if (4 * after > static_cast<int32_t>(kFailureFieldMask)) return false;  // 3 bits a field
    if (level == kTableLevels - 1 && after >= 4) return false;  // +15's field ends at bit 63
  }
  // +16 shares the field of +0, which is free only if +0 never fails.
  return kLevelRules[0].successChance == 1.0 ||
         kLevelRules[0].levelAfterFailure == kLevelRules[kTopLevel].levelAfterFailure;
}
static_assert(failureFieldsFit(),
              "the trial loop packs the levels after a failure into one 64-bit constant: each "
              "must be +7 or lower (+3 or lower from +15), and +16's must fit the field of +0");

// The level after failing at L, as the fast form reads it: +0's field holds +16's when +0
// never fails.
constexpr int32_t packedLevelAfterFailure(int32_t level) {
  if (level == 0 && kLevelRules[0].successChance == 1.0)
    return kLevelRules[kTopLevel].levelAfterFailure;
  return kLevelRules[level].levelAfterFailure;
}

constexpr uint64_t makeFailureFields() {
  uint64_t fields = 0;
  for (int32_t level = 0; level < kTableLevels; ++level)
    fields |= uint64_t{4} * static_cast<uint64_t>(packedLevelAfterFailure(level)) << (4 * level);
  return fields;
}
inline constexpr uint64_t kFailureFields = makeFailureFields();

inline int32_t fourfoldLevelAfterFailure(int32_t fourfoldLevel) {
  return static_cast<int32_t>((kFailureFields >> (fourfoldLevel & 63)) & kFailureFieldMask);
}

}  // namespace enhance
