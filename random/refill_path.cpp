#include "random/refill_path.h"

#include "random/cpu_features.h"
#include "random/internal/refill.h"
#include "random/internal/refill_choice.h"

namespace enhance {
namespace {

internal::RefillFunction formOf(RefillPath path) {
  switch (path) {
    case RefillPath::kPlain:
      return internal::refillPlain;
    case RefillPath::kSse2:
#if defined(ENHANCE_HAVE_SSE2_REFILL)
      return internal::refillSse2;  // part of every x86-64
#else
      return nullptr;
#endif
    case RefillPath::kSse2XorLast:
#if defined(ENHANCE_HAVE_SSE2_REFILL)
      return internal::refillSse2XorLast;
#else
      return nullptr;
#endif
    case RefillPath::kAvx512:
#if defined(ENHANCE_HAVE_AVX512_REFILL)
      return cpuHasAvx512Vbmi() ? internal::refillAvx512 : nullptr;
#else
      return nullptr;
#endif
  }
  return nullptr;
}

RefillPath fastestAvailablePath() {
  RefillPath best = RefillPath::kPlain;
  for (RefillPath path : kAllRefillPaths)
    if (refillPathAvailable(path)) best = path;
  return best;
}

RefillPath theActivePath = RefillPath::kPlain;

}  // namespace

namespace internal {
// Constant-initialized, so that a generator used by another file's static initializers still
// refills correctly before the choice below is made.
constinit RefillFunction activeRefill = refillPlain;
}  // namespace internal

namespace {
[[maybe_unused]] const bool theFastestIsChosen = forceRefillPath(fastestAvailablePath());
}  // namespace

const char* refillPathName(RefillPath path) {
  switch (path) {
    case RefillPath::kPlain:
      return "plain";
    case RefillPath::kSse2:
      return "sse2";
    case RefillPath::kSse2XorLast:
      return "sse2-xor-last";
    case RefillPath::kAvx512:
      return "avx512";
  }
  return "?";
}

bool refillPathAvailable(RefillPath path) {
  return formOf(path) != nullptr;
}

RefillPath activeRefillPath() {
  return theActivePath;
}

RefillPath fastestRefillPath() {
  return fastestAvailablePath();
}

bool forceRefillPath(RefillPath path) {
  if (!refillPathAvailable(path)) return false;
  theActivePath = path;
  internal::activeRefill = formOf(path);
  return true;
}

}  // namespace enhance
