// The page's SIMD kernel: the composed-map trial loop in its WebAssembly SIMD form and the
// generator's SIMD refill (random/internal/next_block_in_kernel.cpp), as a module of their own
// with no C library, importing the main module's memory (docs/web-page.md, "The SIMD kernel").
// The main module calls these exports through imports (web/kernel_imports.js); every pointer is
// into that memory.
#include <cstdint>

#include "random/sfmt.h"
#include "simulator/engine/internal/trial_loop_forms.h"

extern "C" {

__attribute__((export_name("loaded"))) int32_t enhanceKernelLoaded() {
  return 1;
}

__attribute__((export_name("sets"))) int32_t enhanceKernelSets(
    enhance::RandomGenerator* g, const enhance::internal::TrialLoopTables* loop,
    enhance::LevelTrace* trace, enhance::internal::TalliedSet* sets, int32_t maxSets,
    const int64_t* attemptBudget) {
  return enhance::internal::talliedSetsWasmSimd(*g, *loop, *trace, sets, maxSets, *attemptBudget);
}

}  // extern "C"
