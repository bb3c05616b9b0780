// Refills with a loop's own work fused in, for loops that look at every word of a block: the
// recursion's carried chain leaves the vector units mostly idle, and the loop's work on the new
// words fills them.
//
// refillBlockVisitingAvx512: when that form is the active refill and every draw of g's block is
// taken, none lying across into the next, regenerates the block as refillBlock would, calls
// visit(k, words) with each four new 128-bit blocks k..k+3 as soon as they are made, and takes
// the new block's first draw, drawBits53(g.state). Otherwise false, and nothing done. The visitor
// must need no CPU features beyond ENHANCE_VISITING_REFILL_AVX512_TARGET, so that it is inlined.
#pragma once

#include "random/internal/refill_avx512.h"
#include "random/refill_path.h"
#include "random/sfmt.h"

namespace enhance {

namespace internal {
inline bool blockUsedUpUnder(const RandomGenerator& g, RefillPath path) {
  // kStateWords also means "seeded": a record never seeded has index 0.
  return g.index == kStateWords && activeRefillPath() == path;
}
}  // namespace internal

#if defined(ENHANCE_HAVE_AVX512_REFILL)
#define ENHANCE_VISITING_REFILL_AVX512_TARGET ENHANCE_AVX512_REFILL_TARGET

template <class Visit>
ENHANCE_AVX512_REFILL_TARGET inline bool refillBlockVisitingAvx512(RandomGenerator& g,
                                                                   Visit&& visit) {
  if (!internal::blockUsedUpUnder(g, RefillPath::kAvx512)) return false;
  internal::refillAvx512Visiting(g.state, visit);
  g.index = 2;
  return true;
}
#endif

}  // namespace enhance
