// The forms of the trial loop, behind the choice of simulator/engine/trial_loop.h.
#pragma once

#include <cstdint>

#include "random/cpu_target.h"
#include "random/sfmt.h"
#include "simulator/engine/internal/level_maps.h"
#include "simulator/engine/internal/tallied_set.h"
#include "simulator/engine/level_trace.h"

namespace enhance::internal {

// runTalliedSets in one form.
using TrialLoopFunction = int32_t (*)(RandomGenerator& g, const TrialLoopTables& loop,
                                      LevelTrace& trace, TalliedSet* sets, int32_t maxSets,
                                      int64_t attemptBudget);

// runSet (simulator/engine/run_set.h) with the trace, and the tallies read from the trace.
TalliedSet talliedSetScalar(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace);
int32_t talliedSetsScalar(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                          TalliedSet* sets, int32_t maxSets, int64_t attemptBudget);

#if defined(ENHANCE_X86_64_FORMS)
// AVX2: call it on no other CPU.
int32_t talliedSetsAvx2(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                        TalliedSet* sets, int32_t maxSets, int64_t attemptBudget);

// AVX-512 F, BW, VL and VBMI: call it on no other CPU.
int32_t talliedSetsAvx512(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                          TalliedSet* sets, int32_t maxSets, int64_t attemptBudget);
#endif

#if defined(ENHANCE_WASM_KERNEL_FORMS)
// WebAssembly SIMD, in the page's SIMD kernel module (trial_loop_wasm_simd.cpp), which the page
// loads only where the browser has SIMD.
int32_t talliedSetsWasmSimd(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                            TalliedSet* sets, int32_t maxSets, int64_t attemptBudget);
// From the page's main module, built without SIMD: whether the page loaded the kernel, and its
// form called there (trial_loop_wasm_kernel.cpp).
bool wasmSimdKernelLoaded();
int32_t talliedSetsInSimdKernel(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                                TalliedSet* sets, int32_t maxSets, int64_t attemptBudget);
#endif

}  // namespace enhance::internal
