// The chance to reach the target using at most C coke and at most E pieces together (the start
// piece counted, every attempt's price counted up to and including the one that lands on the
// target), trying with no limit on attempts and taking each lost piece's replacement.
//
// A walk over the coke spent, one unit at a time, carrying at each level the chance of every
// count of pieces used so far; mass leaves it by reaching the target or by passing a budget.
// Counts so low that the coke left cannot lose enough pieces to pass the budget are carried as
// one sum, which is exact and takes most of the work away past the middle of the budget. The
// one thing cut off: chances below 1e-40 at the ends of a level's range of counts, whose sum is
// kept, so that the exact answer lies in [chance, chance + setAside] (in practice well below
// 1e-30, under any rounding of the result).
#pragma once

#include <cstdint>

#include "simulator/rules/machine.h"

namespace enhance {

inline constexpr int64_t kBothCokeLimit = 100000;  // 10^5
inline constexpr int64_t kBothPiecesLimit = 1000;  // 10^3

enum class BothStatus {
  kExact,
  kCokeBeyondLimit,    // C > kBothCokeLimit
  kPiecesBeyondLimit,  // E > kBothPiecesLimit, and C leaves room for that many lost pieces
  kFreeFailure,        // an attempt below the target that costs no coke can fail: a free loop
  kTooLarge,           // the walk would hold more than kBothCellLimit chances at once
};

// The walk holds (largest price of an attempt + 1) x target x E chances.
inline constexpr int64_t kBothCellLimit = int64_t{1} << 24;

struct ChanceWithinBoth {
  BothStatus status;
  double chance;    // when kExact
  double setAside;  // the negligible chance left out: the bound on what chance lacks
};

// 0 <= start < target <= machine.top; coke < 0 or pieces < 1 give 0. A pieces budget beyond
// kBothPiecesLimit is answered when the coke cannot pay for that many lost pieces anyway.
ChanceWithinBoth chanceWithinBoth(const Machine& machine, int32_t start, int32_t target,
                                  int64_t coke, int64_t pieces);

// The chance for the coke budget with at most 1, 2, ..., `pieces` pieces: chances[e - 1] for e
// pieces, from one walk. pieces up to kBothPiecesLimit (below 1: nothing written). `setAside` (may
// be null) gets the bound.
BothStatus chancesWithinBothByPieces(const Machine& machine, int32_t start, int32_t target,
                                     int64_t coke, int32_t pieces, double* chances,
                                     double* setAside = nullptr);

}  // namespace enhance
