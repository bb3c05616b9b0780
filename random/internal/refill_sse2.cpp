#include "random/internal/refill.h"

#if defined(ENHANCE_HAVE_SSE2_REFILL)

#include <emmintrin.h>

#include "random/sfmt.h"

namespace enhance::internal {
namespace {

// Block k is words 4k..4k+3 with the least significant first, which is exactly how a 128-bit
// register loads them on a little-endian machine: the byte shifts are the 128-bit shifts.
inline __m128i recurseNewestFirst(__m128i a, __m128i b, __m128i c, __m128i d, __m128i mask) {
  __m128i x = _mm_xor_si128(a, _mm_slli_si128(a, 1));
  x = _mm_xor_si128(x, _mm_and_si128(_mm_srli_epi32(b, kSr1), mask));
  x = _mm_xor_si128(x, _mm_srli_si128(c, 1));
  return _mm_xor_si128(x, _mm_slli_epi32(d, kSl1));
}

// The terms are xored oldest first, so that each block waits on its predecessor for one shift and
// one xor only, and on the block before that for one more xor. Compilers reassociate the xors
// and put the newest term first (a chain of four operations a block): the empty asms pin the
// order. (Compiled to WebAssembly, where Emscripten maps these intrinsics to its SIMD, there are no
// x86 registers to pin.)
#if defined(__x86_64__) || defined(__i386__)
#define ENHANCE_PIN_ORDER(v) __asm__("" : "+x"(v))
#else
#define ENHANCE_PIN_ORDER(v) static_cast<void>(v)
#endif
inline __m128i recurseXorLast(__m128i a, __m128i b, __m128i c, __m128i d, __m128i mask) {
  __m128i early = _mm_xor_si128(_mm_xor_si128(a, _mm_slli_si128(a, 1)),
                                _mm_and_si128(_mm_srli_epi32(b, kSr1), mask));
  ENHANCE_PIN_ORDER(early);
  early = _mm_xor_si128(early, _mm_srli_si128(c, 1));
  ENHANCE_PIN_ORDER(early);
  return _mm_xor_si128(early, _mm_slli_epi32(d, kSl1));
}

// The pass over the 156 blocks, one register a block, with either form of the recursion.
template <__m128i (*recurse)(__m128i, __m128i, __m128i, __m128i, __m128i)>
void refillWith(uint32_t* state) {
  __m128i* blocks = reinterpret_cast<__m128i*>(state);
  const __m128i mask = _mm_set_epi32(static_cast<int>(kMask[3]), static_cast<int>(kMask[2]),
                                     static_cast<int>(kMask[1]), static_cast<int>(kMask[0]));
  __m128i c = _mm_load_si128(blocks + kStateBlocks - 2);
  __m128i d = _mm_load_si128(blocks + kStateBlocks - 1);
  // Split where the partner index wraps, so neither loop takes a remainder.
  int k = 0;
  for (; k < kStateBlocks - kPos1; ++k) {
    const __m128i next =
        recurse(_mm_load_si128(blocks + k), _mm_load_si128(blocks + k + kPos1), c, d, mask);
    _mm_store_si128(blocks + k, next);
    c = d;
    d = next;
  }
  for (; k < kStateBlocks; ++k) {
    const __m128i next = recurse(_mm_load_si128(blocks + k),
                                 _mm_load_si128(blocks + k + kPos1 - kStateBlocks), c, d, mask);
    _mm_store_si128(blocks + k, next);
    c = d;
    d = next;
  }
}

}  // namespace

void refillSse2(uint32_t* state) {
  refillWith<recurseNewestFirst>(state);
}

void refillSse2XorLast(uint32_t* state) {
  refillWith<recurseXorLast>(state);
}

}  // namespace enhance::internal

#endif
