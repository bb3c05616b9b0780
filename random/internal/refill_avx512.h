// The AVX-512 form of the block recursion, as a template: refillAvx512 is it with nothing fused
// in; random/refill_visiting.h hands loops the new words as they are made.
#pragma once

#include "random/internal/refill.h"

#if defined(ENHANCE_HAVE_AVX512_REFILL)

#include "random/sfmt.h"
#include "random/x86_intrinsics.h"

// AVX-512 F, VL and BW; a visitor must need no more, so that it is inlined into the recursion.
#define ENHANCE_AVX512_REFILL_TARGET __attribute__((target("avx512f,avx512vl,avx512bw")))

namespace enhance::internal {

// The recursion, block by block: N[k] = A ^ (A <<128 8) ^ ((B >>32 11) & mask) ^ (N[k-2] >>128 8)
// ^ (N[k-1] <<32 18). N[k-1] came from the same recursion, and a 32-bit shift left by 18 applied
// twice is zero, so its term is (A' ^ (A' <<128 8) ^ ((B' >>32 11) & mask)) <<32 18 with the
// previous block's A' and B', plus ((N[k-3] >>32 8) <<32 18): each block depends on the two and
// three before it, not on its predecessor. The terms known in advance are computed for four
// blocks at once; what is left on the chain is one shift and one three-way xor. That chain leaves
// most of the vector units idle, which is what a visitor's work fills.
//
// visit(first, words, lanes) is called with each four new 128-bit blocks, once they are stored:
// draws first .. first + 7, their 16 words at `words` and in `lanes`.
inline constexpr int32_t kDrawsPerAvx512Visit = 8;

template <class Visit>
ENHANCE_AVX512_REFILL_TARGET inline void refillAvx512Visiting(uint32_t* state, Visit&& visit) {
  constexpr int kTernaryXor = 0x96;         // a ^ b ^ c
  constexpr int kTernaryAndThenXor = 0x6A;  // (a & b) ^ c
  __m128i* blocks = reinterpret_cast<__m128i*>(state);
  const __m512i mask =
      _mm512_broadcast_i32x4(_mm_set_epi32(static_cast<int>(kMask[3]), static_cast<int>(kMask[2]),
                                           static_cast<int>(kMask[1]), static_cast<int>(kMask[0])));
  // N[k-3], N[k-2], N[k-1]; before the first block, the last two as they stand. Block 0 is the
  // one whose predecessor need not come from the recursion (right after seeding): its term
  // N[-1] <<32 18 enters whole through the previous "early" value, and N[-3] contributes nothing.
  __m128i n3 = _mm_setzero_si128();
  __m128i n2 = _mm_load_si128(blocks + kStateBlocks - 2);
  __m128i n1 = _mm_load_si128(blocks + kStateBlocks - 1);
  __m512i previous = _mm512_inserti32x4(_mm512_setzero_si512(), n1, 3);
  static_assert(kStateBlocks % 4 == 0 && (kStateBlocks - kPos1) % 4 == 2,
                "four blocks at a time; only the group at the partner's wrap straddles it");
  for (int k = 0; k < kStateBlocks; k += 4) {
    const __m512i a = _mm512_loadu_si512(blocks + k);
    __m512i b;
    if (k + kPos1 + 4 <= kStateBlocks) {
      b = _mm512_loadu_si512(blocks + k + kPos1);  // not yet regenerated
    } else if (k + kPos1 >= kStateBlocks) {
      b = _mm512_loadu_si512(blocks + k + kPos1 - kStateBlocks);  // regenerated in this pass
    } else {
      b = _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(
                                 reinterpret_cast<const __m256i*>(blocks + kStateBlocks - 2))),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blocks)), 1);
    }
    // The part of the four blocks that needs no block of this refill but the partners in `b`.
    const __m512i u = _mm512_ternarylogic_epi32(_mm512_srli_epi32(b, kSr1), mask,
                                                _mm512_xor_si512(a, _mm512_bslli_epi128(a, 1)),
                                                kTernaryAndThenXor);
    // u ^ (the block before's u <<32 18)
    const __m512i x =
        _mm512_xor_si512(u, _mm512_slli_epi32(_mm512_alignr_epi64(u, previous, 6), kSl1));
    previous = u;
    // The chain: N[k] from N[k-2] and N[k-3].
    const auto step = [&](__m128i early) ENHANCE_AVX512_REFILL_TARGET {
      const __m128i fromTwoBack = _mm_srli_si128(n2, 1);
      const __m128i fromThreeBack = _mm_slli_epi32(_mm_srli_epi32(n3, 8), kSl1);
      const __m128i next = _mm_ternarylogic_epi32(early, fromTwoBack, fromThreeBack, kTernaryXor);
      n3 = n2;
      n2 = n1;
      n1 = next;
      return next;
    };
    const __m128i n0 = step(_mm512_castsi512_si128(x));
    _mm_store_si128(blocks + k, n0);
    const __m128i n1st = step(_mm512_extracti32x4_epi32(x, 1));
    _mm_store_si128(blocks + k + 1, n1st);
    const __m128i n2nd = step(_mm512_extracti32x4_epi32(x, 2));
    _mm_store_si128(blocks + k + 2, n2nd);
    const __m128i n3rd = step(_mm512_extracti32x4_epi32(x, 3));
    _mm_store_si128(blocks + k + 3, n3rd);
    visit(2 * k, state + 4 * k,
          _mm512_inserti32x4(
              _mm512_inserti32x4(_mm512_inserti32x4(_mm512_castsi128_si512(n0), n1st, 1), n2nd, 2),
              n3rd, 3));
  }
}

}  // namespace enhance::internal

#endif
