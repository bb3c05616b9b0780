#include "simulator/analysis/chance_within_both.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "simulator/analysis/both_tail_bounds.h"
#include "simulator/analysis/both_transform.h"
#include "simulator/analysis/coke_chance.h"
#include "simulator/analysis/life_kernels.h"

namespace enhance {
namespace {

constexpr int64_t kUnbounded = INT64_MAX;

// The most pieces `coke` can lose: the first costs the start's least, each after the
// replacements' least.
int64_t mostLosses(const LifeKernels& k, int64_t coke) {
  if (k.leastToLossFromStart == kNoLoss || coke < k.leastToLossFromStart) return 0;
  if (k.leastToLossAfter == kNoLoss) return 1;
  if (k.leastToLossAfter == 0) return kUnbounded;
  return 1 + (coke - k.leastToLossFromStart) / k.leastToLossAfter;
}

}  // namespace

BothStatus chancesWithinBoth(const Machine& machine, int32_t start, int32_t target, int64_t coke,
                             const int64_t* pieces, int32_t count, double* chances,
                             double* setAside) {
  if (setAside != nullptr) *setAside = 0.0;
  if (count < 1) return BothStatus::kExact;
  std::fill(chances, chances + count, 0.0);
  if (coke < 0) return BothStatus::kExact;
  // The lives' walks leave out at most kBothLivesCut over the most lives any budget counts.
  const int64_t most = std::max<int64_t>(pieces[count - 1], 1);
  const LifeKernels lives = lifeKernels(machine, start, target, coke,
                                        kBothLivesCut / static_cast<double>(most));
  if (!lives.walked) return lives.tooLarge ? BothStatus::kTooLarge : BothStatus::kFreeFailure;
  if (lives.neverReached) return BothStatus::kExact;
  const int64_t losable = mostLosses(lives, coke);
  double cokeAlone = std::nan("");
  bool cokeAloneKnown = false;
  std::vector<int64_t> transformLosses;
  std::vector<int32_t> transformRows;
  double largest = 0.0;
  LivesAtCache probes;  // what each search at t found, for the next piece count
  for (int32_t i = 0; i < count; ++i) {
    if (pieces[i] < 1) continue;
    const int64_t n = std::min(pieces[i] - 1, losable);  // the losses that matter
    // What the lives' walks left out, over the n + 1 lives that count.
    const double livesCut = static_cast<double>(n + 1) * lives.leftOver;
    const bool piecesMayBind = pieces[i] - 1 < losable;
    const double piecesBind =
        piecesMayBind ? piecesBindBound(lives, coke, n, livesCut, kBothShortcut, probes) : 0.0;
    if (piecesBind <= kBothShortcut) {
      if (!cokeAloneKnown) cokeAlone = chanceWithinCoke(machine, start, target, coke);
      cokeAloneKnown = true;
      if (std::isfinite(cokeAlone)) {
        chances[i] = cokeAlone;
        largest = std::max(largest, piecesBind);
        continue;
      }
    }
    const double cokeBinds = cokeBindsBound(lives, coke, n, livesCut, kBothShortcut, probes);
    if (cokeBinds <= kBothShortcut) {
      chances[i] = chanceWithinLosses(lives, n);
      largest = std::max(largest, cokeBinds);
      continue;
    }
    transformLosses.push_back(n);
    transformRows.push_back(i);
    largest = std::max(largest, kTransformAliasing + livesCut);
  }
  if (!transformRows.empty()) {
    std::vector<double> found(transformRows.size());
    chancesWithinByTransform(lives, coke, transformLosses.data(),
                             static_cast<int32_t>(transformRows.size()), found.data());
    for (size_t i = 0; i < transformRows.size(); ++i)
      chances[transformRows[i]] = found[i];
  }
  if (setAside != nullptr) *setAside = largest;
  return BothStatus::kExact;
}

ChanceWithinBoth chanceWithinBoth(const Machine& machine, int32_t start, int32_t target,
                                  int64_t coke, int64_t pieces) {
  ChanceWithinBoth both{BothStatus::kExact, 0.0, 0.0};
  both.status =
      chancesWithinBoth(machine, start, target, coke, &pieces, 1, &both.chance, &both.setAside);
  return both;
}

BothStatus chancesWithinBothByPieces(const Machine& machine, int32_t start, int32_t target,
                                     int64_t coke, int32_t pieces, double* chances,
                                     double* setAside) {
  if (setAside != nullptr) *setAside = 0.0;
  if (pieces < 1) return BothStatus::kExact;
  std::vector<int64_t> budgets(static_cast<size_t>(pieces));
  for (int32_t e = 1; e <= pieces; ++e) budgets[static_cast<size_t>(e - 1)] = e;
  return chancesWithinBoth(machine, start, target, coke, budgets.data(), pieces, chances,
                           setAside);
}

}  // namespace enhance
