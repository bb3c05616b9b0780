// Refills with a loop's own work fused in, for loops that look at every word of a block: the
// recursion's carried chain leaves the vector units mostly idle, and the loop's work on the new
// words fills them.
//
// refillBlockVisitingAvx512: when that form is the active refill and every draw of g's block is
// taken, none lying across into the next, regenerates the block as refillBlock would, hands the
// new draws to visit(first, words, lanes) kDrawsPerVisit at a time, as soon as they are made
// (draws first .. first + kDrawsPerVisit - 1 of the new block: their words stored at `words`
// and in the 16 lanes of `lanes`), and takes the new block's first draw. Otherwise false, and
// nothing done. The visitor must need no CPU features beyond
// ENHANCE_VISITING_REFILL_AVX512_TARGET, so that it is inlined.
#pragma once

#include "random/internal/refill_avx512.h"
#include "random/refill_form.h"
#include "random/sfmt.h"

namespace enhance {

#if defined(ENHANCE_HAVE_AVX512_REFILL)
#define ENHANCE_VISITING_REFILL_AVX512_TARGET ENHANCE_AVX512_REFILL_TARGET

inline constexpr int32_t kDrawsPerVisit = internal::kDrawsPerAvx512Visit;

template <class Visit>
ENHANCE_AVX512_REFILL_TARGET inline bool refillBlockVisitingAvx512(RandomGenerator& g,
                                                                   Visit&& visit) {
  if (!internal::blockUsedUp(g) || activeForm<RefillForm>() != RefillForm::kAvx512) return false;
  internal::refillAvx512Visiting(g.state, visit);
  internal::takeFirstDrawOfNewBlock(g);
  return true;
}
#endif

}  // namespace enhance
