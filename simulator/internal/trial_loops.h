// The forms of the trial loop, behind the choice in simulator/trial_loop.h.
#pragma once

#include "simulator/trial_loop.h"

namespace enhance::internal {

using TrialLoopFunction = TalliedSet (*)(RandomGenerator& g, const TrialLoop& loop,
                                         LevelTrace& trace);

// runSet with the trace, and the tallies read from the trace.
TalliedSet talliedSetScalar(RandomGenerator& g, const TrialLoop& loop, LevelTrace& trace);

#if defined(__x86_64__) && defined(__GNUC__) && !defined(ENHANCE_PORTABLE)
#define ENHANCE_HAVE_AVX512_TRIAL_LOOP 1
// AVX-512 F, BW, VL and VBMI: call it on no other CPU.
TalliedSet talliedSetAvx512(RandomGenerator& g, const TrialLoop& loop, LevelTrace& trace);
#endif

}  // namespace enhance::internal
