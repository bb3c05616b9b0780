// The chance to reach the target using at most C coke and at most E pieces together (the start
// piece counted, every attempt's price counted up to and including the one that lands on the
// target), trying with no limit on attempts and taking each lost piece's replacement.
//
// A piece's lives between losses are walked once over coke (life_kernels.h); the joint law is a
// renewal over them. Where one budget all but cannot bind (a Chernoff bound on the other below
// kBothShortcut), the chance is the other budget's alone; otherwise it is summed from the
// lives' generating functions (both_transform.h). Every budget is answered, with
// |exact - chance| <= setAside < kBothErrorBound, rounding apart.
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

// The bound on what any answer leaves out, and the share of it each part may take.
inline constexpr double kBothErrorBound = 1e-12;
inline constexpr double kBothShortcut = 1e-13;   // a budget that binds less often is dropped
inline constexpr double kBothLivesCut = 1e-15;   // all the lives' walks leave out, together

enum class BothStatus {
  kExact,
  kFreeFailure,  // an attempt below the target that costs no coke can fail: a free loop
  kTooLarge,     // the lives' walk would pass kMaxLifeRingEntries (life_kernels.h)
};

struct ChanceWithinBoth {
  BothStatus status;
  double chance;    // when kExact
  double setAside;  // a bound on |exact - chance|
};

// 0 <= start < target <= machine.top; coke < 0 or pieces < 1 give 0.
ChanceWithinBoth chanceWithinBoth(const Machine& machine, int32_t start, int32_t target,
                                  int64_t coke, int64_t pieces);

// The chance for the coke budget at several pieces budgets, ascending, from one walk of the
// lives: chances[i] for pieces[i]. `setAside` (may be null) gets the largest bound.
BothStatus chancesWithinBoth(const Machine& machine, int32_t start, int32_t target, int64_t coke,
                             const int64_t* pieces, int32_t count, double* chances,
                             double* setAside = nullptr);

// The same at every pieces budget 1, 2, ..., `pieces`: chances[e - 1] for e pieces (below 1:
// nothing written).
BothStatus chancesWithinBothByPieces(const Machine& machine, int32_t start, int32_t target,
                                     int64_t coke, int32_t pieces, double* chances,
                                     double* setAside = nullptr);

}  // namespace enhance
