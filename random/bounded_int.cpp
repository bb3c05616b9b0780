#include <cstdint>

#include "random/samplers.h"

namespace enhance {

namespace {

constexpr uint32_t kTwoTo30 = 0x40000000u;
constexpr uint32_t kTwoTo31 = 0x80000000u;

}  // namespace

int32_t nextBoundedInt(RandomGenerator& g, int32_t n) {
  if (n <= 0) return 0;
  if (n != g.boundCache) {
    // n * 2^k for the least k putting it above 2^30: the top bits of a word then pick the value.
    uint32_t scaled = static_cast<uint32_t>(n);
    int32_t shift = 0;
    while (scaled <= kTwoTo30) {
      scaled <<= 1;
      ++shift;
    }
    g.boundCache = n;
    g.scaledBound = scaled;
    g.boundShift = shift;
  }
  const uint32_t bound = static_cast<uint32_t>(n);
  const uint32_t scaledBound = g.scaledBound;
  const int32_t boundShift = g.boundShift;
  for (;;) {
    // The lowest bit is dropped: r is a 31-bit value.
    uint32_t r = nextUint32(g) >> 1;
    if (r < scaledBound) return static_cast<int32_t>(r >> boundShift);

    // Rejected: r - c is still uniform on 0..d-1, so carve smaller multiples of n out of it
    // before paying for a new word. The cache itself stays as it was.
    uint32_t c = scaledBound;
    int32_t k = boundShift;
    r -= c;
    uint32_t d = kTwoTo31 - c;
    while (d >= bound) {
      while (c > d) {  // c = n * 2^k > d >= n, so k stays >= 0
        c >>= 1;
        --k;
      }
      if (r < c) return static_cast<int32_t>(r >> k);
      r -= c;
      d -= c;
    }
  }
}

}  // namespace enhance
