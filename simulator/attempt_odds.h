// The success table restated for the trial loop: whole-number thresholds on the 53-bit draw,
// and for each draw the number of levels it succeeds at, found without knowing the level.
#pragma once

#include <cstdint>

#include "simulator/success_table.h"

namespace enhance {

// A draw u is m * 2^-53 for a 53-bit integer m, and p * 2^53 is exact, so u < p exactly when
// m < ceil(p * 2^53).
constexpr uint64_t drawThreshold(double p) {
  const double scaled = p * 0x1p53;
  const uint64_t whole = static_cast<uint64_t>(scaled);
  return static_cast<double>(whole) < scaled ? whole + 1 : whole;
}

// The success chances fall with the level (and +16 never succeeds), so a draw succeeds at
// exactly the levels below some count, which does not depend on the level: the trial loop can
// find it off its critical path.
constexpr int32_t levelsSucceededByExactly(uint64_t m) {
  int32_t levels = 0;
  for (int level = 0; level < kTableLevels; ++level)
    levels += m < drawThreshold(SuccessTable[level]);
  return levels;
}

// Four times the count (the trial loop carries four times the level), by the draw's top 12
// bits; -1 for the few ranges with a threshold inside them.
inline constexpr int kDrawRangeShift = 53 - 12;

struct DrawRanges {
  int8_t quads[1 << 12];
};

constexpr DrawRanges makeDrawRanges() {
  DrawRanges ranges{};
  for (uint64_t range = 0; range < (1u << 12); ++range) {
    const int32_t atFirst = levelsSucceededByExactly(range << kDrawRangeShift);
    const int32_t atLast = levelsSucceededByExactly(((range + 1) << kDrawRangeShift) - 1);
    ranges.quads[range] = static_cast<int8_t>(atFirst == atLast ? 4 * atFirst : -1);
  }
  return ranges;
}

inline constexpr DrawRanges kDrawRanges = makeDrawRanges();

// Four times the number of levels, counted from +0, that an attempt with the 53-bit draw m
// succeeds at.
inline int32_t quadsSucceededBy(uint64_t m) {
  const int32_t quads = kDrawRanges.quads[m >> kDrawRangeShift];
  if (quads >= 0) [[likely]]
    return quads;
  return 4 * levelsSucceededByExactly(m);
}

}  // namespace enhance
