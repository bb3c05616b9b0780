#include "random/internal/refill_avx512.h"

#if defined(ENHANCE_HAVE_AVX512_REFILL)

namespace enhance::internal {

ENHANCE_AVX512_REFILL_TARGET void refillAvx512(uint32_t* state) {
  refillAvx512Visiting(state,
                       [](int32_t, const uint32_t*, __m512i) ENHANCE_AVX512_REFILL_TARGET {});
}

}  // namespace enhance::internal

#endif
