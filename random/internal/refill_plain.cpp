#include "random/internal/refill.h"
#include "random/sfmt.h"

namespace enhance::internal {
namespace {

// One block. Every word of `out` is computed from the old words of `a`, so `out` may alias `a`.
inline void recurse(uint32_t* out, const uint32_t* a, const uint32_t* b, const uint32_t* c,
                    const uint32_t* d) {
  // a << 8 and c >> 8, each as one 128-bit number.
  const uint32_t l0 = a[0] << 8;
  const uint32_t l1 = (a[1] << 8) | (a[0] >> 24);
  const uint32_t l2 = (a[2] << 8) | (a[1] >> 24);
  const uint32_t l3 = (a[3] << 8) | (a[2] >> 24);
  const uint32_t r0 = (c[0] >> 8) | (c[1] << 24);
  const uint32_t r1 = (c[1] >> 8) | (c[2] << 24);
  const uint32_t r2 = (c[2] >> 8) | (c[3] << 24);
  const uint32_t r3 = c[3] >> 8;
  out[0] = a[0] ^ l0 ^ ((b[0] >> kSr1) & kMask[0]) ^ r0 ^ (d[0] << kSl1);
  out[1] = a[1] ^ l1 ^ ((b[1] >> kSr1) & kMask[1]) ^ r1 ^ (d[1] << kSl1);
  out[2] = a[2] ^ l2 ^ ((b[2] >> kSr1) & kMask[2]) ^ r2 ^ (d[2] << kSl1);
  out[3] = a[3] ^ l3 ^ ((b[3] >> kSr1) & kMask[3]) ^ r3 ^ (d[3] << kSl1);
}

}  // namespace

void refillPlain(uint32_t* state) {
  // C and D are the blocks regenerated two steps and one step earlier; before the first step,
  // the last two blocks as they stand.
  const uint32_t* c = state + 4 * (kStateBlocks - 2);
  const uint32_t* d = state + 4 * (kStateBlocks - 1);
  for (int k = 0; k < kStateBlocks; ++k) {
    uint32_t* a = state + 4 * k;
    // From k = 34 on the partner block has already been regenerated in this pass.
    const uint32_t* b = state + 4 * ((k + kPos1) % kStateBlocks);
    recurse(a, a, b, c, d);
    c = d;
    d = a;
  }
}

}  // namespace enhance::internal
