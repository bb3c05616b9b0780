// The page's main module's side of the WebAssembly SIMD form. The main module is built without
// SIMD, so that it loads in every browser; the form lives in a small kernel module
// (web/kernel.cpp) that shares its memory, and is called through two imports. Where the page
// loads no kernel (no SIMD, or `?module=scalar`), the form is not available.
#include "simulator/engine/internal/trial_loop_forms.h"

#if defined(ENHANCE_WASM_KERNEL_FORMS)

extern "C" {
// web/kernel_imports.js. The budget by address: Emscripten splits a 64-bit argument of a
// JavaScript import in two.
int32_t enhance_kernel_loaded();
int32_t enhance_kernel_sets(enhance::RandomGenerator* g,
                            const enhance::internal::TrialLoopTables* loop,
                            enhance::LevelTrace* trace, enhance::internal::TalliedSet* sets,
                            int32_t maxSets, const int64_t* attemptBudget);
}

namespace enhance::internal {

bool wasmSimdKernelLoaded() {
  return enhance_kernel_loaded() != 0;
}

int32_t talliedSetsInSimdKernel(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                                TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  // The kernel has the refill but not the seeding (it would bring the main module's seed
  // counter along): a record it gets is seeded.
  seedIfNeverSeeded(g);
  return enhance_kernel_sets(&g, &loop, &trace, sets, maxSets, &attemptBudget);
}

}  // namespace enhance::internal

#endif
