// The chance to reach the target with at most E pieces, trying with no limit on attempts.
//
// A piece's life runs from the level it starts at until it reaches the target or is lost; a
// life that starts at level L reaches with chance a_L, or loses the piece and hands the next
// life level L' with chance B[L][L'], both from the chain of one piece. Then
// P(at most E pieces) = e_start (I + B + ... + B^(E-1)) a, summed by doubling.
#pragma once

#include <cstdint>

#include "simulator/analysis/first_passage.h"
#include "simulator/rules/machine.h"

namespace enhance {

// Any number of pieces (0 gives 0; more than 2^30 - 1, well past 10^9, count as 2^30 - 1).
// Exact to about 1e-17, in microseconds.
double chanceWithinEquipment(const Machine& machine, int32_t start, int32_t target, int64_t pieces);

// The fewest pieces that reach the target with at least each chance (kBeyondLimit past 10^9).
ChanceQuantiles equipmentForChances(const Machine& machine, int32_t start, int32_t target);

}  // namespace enhance
