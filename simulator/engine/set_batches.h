// Sets run a batch at a time through runTalliedSets, for every loop of a pass that hands its sets
// on one by one: a batch is a plain array on the stack, so a pass allocates nothing per set.
#pragma once

#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/trial_loop.h"

namespace enhance {

// Sets a batch holds at most: between two looks at what the pass wants next.
inline constexpr int32_t kSetsPerBatch = 256;

struct NextBatch {
  double sets;            // the most to run; the batch is at most kSetsPerBatch; 0: stop
  int64_t attemptBudget;  // the batch stops after the set with which its attempts reach this
};

// Runs batches while next() asks for sets, handing each set to take(set) in stream order.
template <class Next, class Take>
void runSetBatches(RandomGenerator& g, PassScratch& scratch, Next&& next, Take&& take) {
  TalliedSet batch[kSetsPerBatch];
  for (;;) {
    const NextBatch wanted = next();
    if (wanted.sets < 1.0) return;
    const int32_t size =
        wanted.sets < kSetsPerBatch ? static_cast<int32_t>(wanted.sets) : kSetsPerBatch;
    const int32_t ran =
        runTalliedSets(g, scratch.tables, scratch.trace, batch, size, wanted.attemptBudget);
    for (int32_t k = 0; k < ran; ++k) take(batch[k]);
  }
}

}  // namespace enhance
