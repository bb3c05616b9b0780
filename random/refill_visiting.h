// Refills with a loop's own work fused in, for loops that look at every word of a block: the
// recursion's carried chain leaves the vector units mostly idle, and the loop's work on the new
// words fills them.
#pragma once

#include "random/internal/refill_avx512.h"
#include "random/refill_path.h"
#include "random/sfmt.h"

#if defined(ENHANCE_HAVE_AVX512_REFILL)
#define ENHANCE_HAVE_VISITING_REFILL 1
#define ENHANCE_VISITING_REFILL_TARGET ENHANCE_AVX512_REFILL_TARGET

namespace enhance {

// When the AVX-512 refill is the active one and every draw of g's block is taken, none lying
// across into the next: regenerates the block as refillBlock would, calls visit(k, words) with
// each four new 128-bit blocks k..k+3 (16 words) as soon as they are made, and takes the new
// block's first draw, drawBits53(g.state). Otherwise false, and nothing done. The visitor must
// need no CPU features beyond ENHANCE_VISITING_REFILL_TARGET's, so that it is inlined.
template <class Visit>
ENHANCE_VISITING_REFILL_TARGET inline bool refillBlockVisiting(RandomGenerator& g, Visit&& visit) {
  // kStateWords also means "seeded": a record never seeded has index 0.
  if (g.index != kStateWords || activeRefillPath() != RefillPath::kAvx512) return false;
  internal::refillAvx512Visiting(g.state, visit);
  g.index = 2;
  return true;
}

}  // namespace enhance

#endif
