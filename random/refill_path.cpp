#include "random/refill_path.h"

#include "random/cpu_features.h"
#include "random/internal/refill.h"
#include "random/internal/refill_choice.h"

namespace enhance {

namespace internal {
namespace {

#if defined(ENHANCE_HAVE_SSE2_REFILL)
constexpr RefillFunction kSse2 = refillSse2;  // part of every x86-64
constexpr RefillFunction kSse2XorLast = refillSse2XorLast;
#else
constexpr RefillFunction kSse2 = nullptr;
constexpr RefillFunction kSse2XorLast = nullptr;
#endif
#if defined(ENHANCE_HAVE_AVX512_REFILL)
constexpr RefillFunction kAvx512 = refillAvx512;
#else
constexpr RefillFunction kAvx512 = nullptr;
#endif

constexpr CpuForm<RefillFunction> kRefillForms[kRefillPathCount] = {
    {"plain", nullptr, refillPlain},
    {"sse2", nullptr, kSse2},
    {"sse2-xor-last", nullptr, kSse2XorLast},
    {"avx512", cpuHasAvx512Vbmi, kAvx512},
};

}  // namespace

constinit CpuFormTable<RefillPath, RefillFunction, kRefillPathCount> refillForms{kRefillForms};

namespace {
[[maybe_unused]] const bool theFastestIsChosen = refillForms.chooseFastest();
}  // namespace
}  // namespace internal

const char* refillPathName(RefillPath path) {
  return internal::refillForms.name(path);
}

bool refillPathAvailable(RefillPath path) {
  return internal::refillForms.available(path);
}

RefillPath activeRefillPath() {
  return internal::refillForms.active();
}

RefillPath fastestRefillPathUpTo(RefillPath last) {
  return internal::refillForms.fastestUpTo(last);
}

RefillPath fastestRefillPath() {
  return internal::refillForms.fastest();
}

bool forceRefillPath(RefillPath path) {
  return internal::refillForms.force(path);
}

}  // namespace enhance
