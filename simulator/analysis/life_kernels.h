// A piece's lives between losses, as coke densities. A life runs from the state its piece
// starts at until a step reaches the target or loses the piece; a lost piece's replacement
// starts a new life at that step's `to`. Every life from the same state is alike, so the joint
// law of the coke and the pieces a player uses is a renewal over these few densities.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/analysis/machine_chain.h"
#include "simulator/rules/machine.h"

namespace enhance {

struct LifeKernels {
  // Whether the lives could be walked over coke: false when an attempt that costs nothing can
  // fail, or when free sure steps go round in a loop (a loop that costs nothing), or when the
  // ring would be too large (`tooLarge`).
  bool walked;
  bool tooLarge;
  bool neverReached;  // the target cannot be reached from the start: every chance is 0
  int32_t start;  // the state the set starts at
  // The states a replacement piece can start at: replacement r is state `replacement[r]`.
  int32_t replacements;
  std::vector<int32_t> replacement;
  // Origins: 0 is the start, 1 + r is replacement r. Densities hold coke 0..length-1.
  int64_t length;
  // In long double: a pieces budget in the millions raises a life's chance of loss to its
  // millionth power, and a double's rounding of it would show in the answer.
  std::vector<long double> loss;   // [(origin * replacements + r) * length + c]: loses, into r
  std::vector<long double> reach;  // [origin * length + c]: reaches the target
  // The most life mass any origin still held when its walk stopped short of the budget (the
  // life had all but ended): what the densities lack per life, 0 when walked to the budget.
  double leftOver;
  // The least coke a life spends before it loses its piece: from the start, and from any
  // replacement (kNoLoss when it cannot lose).
  int64_t leastToLossFromStart;
  int64_t leastToLossAfter;

  const long double* lossOf(int32_t origin, int32_t r) const {
    return loss.data() + (static_cast<int64_t>(origin) * replacements + r) * length;
  }
  const long double* reachOf(int32_t origin) const {
    return reach.data() + static_cast<int64_t>(origin) * length;
  }
};

inline constexpr int64_t kNoLoss = INT64_MAX;
// 512 MB in long double: a machine without counters at the dearest attempt a rules file allows
// (10^6 coke, 32 states) fits, and one of 2,000 states at some 16,000 coke an attempt.
inline constexpr int64_t kMaxLifeRingEntries = int64_t{1} << 25;

// The lives of a set from `start` towards `target` (start < target), their coke counted up to
// `coke` (a life that costs more cannot be within the budget); a walk stops earlier once what
// is left of its life is at most `negligible`. Not walked either when the walk's ring (the
// dearest step's coke times the chain's states) would pass kMaxLifeRingEntries.
LifeKernels lifeKernels(const Machine& machine, int32_t start, int32_t target, int64_t coke,
                        double negligible);

}  // namespace enhance
