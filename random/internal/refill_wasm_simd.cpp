#include "random/internal/refill.h"

#if defined(ENHANCE_HAVE_WASM_SIMD_REFILL)

#include <wasm_simd128.h>

#include "random/sfmt.h"

namespace enhance::internal {
namespace {

// Block k is words 4k..4k+3, least significant first, as a v128 holds them: the 128-bit shifts
// by one byte are byte shuffles with zero, each a run of 16 consecutive bytes of the pair, which
// the engines compile to one align instruction.
inline v128_t shiftLeftOneByte(v128_t a, v128_t zero) {
  return wasm_i8x16_shuffle(zero, a, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                            30);
}
inline v128_t shiftRightOneByte(v128_t c, v128_t zero) {
  return wasm_i8x16_shuffle(c, zero, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

// The terms that need no block of this pass but the partner: A ^ (A << 8) ^ ((B >> 11) & mask).
inline v128_t earlyTerms(v128_t a, v128_t b, v128_t mask, v128_t zero) {
  return wasm_v128_xor(wasm_v128_xor(a, shiftLeftOneByte(a, zero)),
                       wasm_v128_and(wasm_u32x4_shr(b, kSr1), mask));
}

// One pass over the blocks from `from` to `to`, the partner `partnerOffset` blocks away. The
// previous block's term is xored last, so that each block waits on its predecessor for one shift
// and one xor only.
inline void refillRun(v128_t* blocks, int from, int to, int partnerOffset, v128_t& c, v128_t& d,
                      v128_t mask, v128_t zero) {
  for (int k = from; k < to; ++k) {
    const v128_t early =
        wasm_v128_xor(earlyTerms(wasm_v128_load(blocks + k),
                                 wasm_v128_load(blocks + k + partnerOffset), mask, zero),
                      shiftRightOneByte(c, zero));
    const v128_t next = wasm_v128_xor(early, wasm_i32x4_shl(d, kSl1));
    wasm_v128_store(blocks + k, next);
    c = d;
    d = next;
  }
}

}  // namespace

void refillWasmSimd(uint32_t* state) {
  v128_t* blocks = reinterpret_cast<v128_t*>(state);
  const v128_t mask = wasm_u32x4_make(kMask[0], kMask[1], kMask[2], kMask[3]);
  const v128_t zero = wasm_i64x2_const(0, 0);
  v128_t c = wasm_v128_load(blocks + kStateBlocks - 2);
  v128_t d = wasm_v128_load(blocks + kStateBlocks - 1);
  // Split where the partner index wraps, so neither run takes a remainder.
  refillRun(blocks, 0, kStateBlocks - kPos1, kPos1, c, d, mask, zero);
  refillRun(blocks, kStateBlocks - kPos1, kStateBlocks, kPos1 - kStateBlocks, c, d, mask, zero);
}

}  // namespace enhance::internal

#endif
