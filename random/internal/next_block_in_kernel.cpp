// nextUint32's rare case in the web page's SIMD kernel (web/kernel.cpp), in place of sfmt.cpp's,
// which the kernel leaves out with the rest of the main module: the kernel's own refill. The main
// module seeds a record before handing it over (trial_loop_wasm_kernel.cpp), so only the refill
// is left.
#include "random/internal/refill.h"
#include "random/sfmt.h"

#if defined(ENHANCE_HAVE_WASM_SIMD_REFILL)

namespace enhance::internal {

uint32_t firstWordOfNextBlock(RandomGenerator& g) {
  refillWasmSimd(g.state);
  g.index = 1;
  return g.state[0];
}

}  // namespace enhance::internal

#endif
