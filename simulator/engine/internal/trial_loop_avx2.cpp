// The trial loop by composed level maps with AVX2 (see trial_loop_avx512.cpp for the idea).
//
// AVX2 has no byte permute across a whole register: its byte shuffle looks up 16 entries within
// each 128-bit half. A map over up to 32 states is looked up as two halves of 16 (the lower and the
// upper states), each broadcast to both halves of a register from the same tables the AVX-512
// form uses, and the two results merged: five instructions where AVX-512 needs one. The level is
// carried as a plain integer, read out of the group's composed map in memory.
#include "simulator/engine/internal/trial_loop_forms.h"

#if defined(ENHANCE_X86_64_FORMS)

#include <algorithm>

#include "random/x86_intrinsics.h"

#define ENHANCE_AVX2_LOOP_TARGET __attribute__((target("avx2")))

namespace enhance::internal {
namespace {

#define ENHANCE_FORM_TARGET ENHANCE_AVX2_LOOP_TARGET
#define ENHANCE_FORM_CLASSIFY_TARGET ENHANCE_AVX2_LOOP_TARGET
#include "simulator/engine/internal/composed_map_sets.inc"

// Draws are classified from 13 bits of their upper word, sixteen in 16-bit lanes of a register:
// the bucket (its top five bits, as in the AVX-512 form) and the byte below it, compared with the
// same byte of the bucket's threshold (DrawBuckets::subThreshold), and all 13 with each loose
// threshold's. Equal bytes leave the draw undecided, and the vector is then classified exactly
// (about one vector in 40 for the design's machine).

// The bytes of a 32-entry byte table at the indices in `low` (each index plus 0x70, saturated:
// 16 and up have the top bit set, which the shuffle reads as zero) and `high` (each index less
// 16: below 16 have the top bit set).
ENHANCE_AVX2_LOOP_TARGET inline __m256i lookup(const void* table, __m256i low, __m256i high) {
  const auto half = [&](int k) ENHANCE_AVX2_LOOP_TARGET {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(
        reinterpret_cast<const __m128i*>(static_cast<const char*>(table) + 16 * k)));
  };
  return _mm256_or_si256(_mm256_shuffle_epi8(half(0), low), _mm256_shuffle_epi8(half(1), high));
}

ENHANCE_AVX2_LOOP_TARGET inline __m256i lowIndices(__m256i index) {
  return _mm256_adds_epu8(index, _mm256_set1_epi8(0x70));
}
ENHANCE_AVX2_LOOP_TARGET inline __m256i highIndices(__m256i index) {
  return _mm256_sub_epi8(index, _mm256_set1_epi8(16));
}

// The classes of the sixteen draws whose words are w[0..3] (words 8k..8k+7 in w[k]), as bytes in
// draw order, "no draw" from `count` on; the draws at `words` are classified exactly when a draw
// is undecided. Words past `count` must be zero.
ENHANCE_AVX2_LOOP_TARGET inline __m128i classifyWords(const TrialLoopTables& loop, const __m256i* w,
                                                      const uint32_t* words, int32_t count) {
  // 13 bits of each upper word, low in each 64-bit lane, two registers' worth interleaved in each
  // 32-bit lane, then packed to 16 bits: draws 0,4,1,5,8,12,9,13 and 2,6,3,7,10,14,11,15.
  constexpr int kDropped = 32 + kPrefixShift;
  const auto interleave = [&](__m256i a, __m256i b) ENHANCE_AVX2_LOOP_TARGET {
    return _mm256_or_si256(_mm256_srli_epi64(a, kDropped),
                           _mm256_slli_epi64(_mm256_srli_epi64(b, kDropped), 32));
  };
  const __m256i bits = _mm256_packus_epi32(interleave(w[0], w[1]), interleave(w[2], w[3]));
  const __m256i bucket = _mm256_srli_epi16(bits, 8);
  const __m256i low = lowIndices(bucket);
  const __m256i high = highIndices(bucket);
  const __m256i threshold = lookup(loop.buckets.subThreshold, low, high);
  // At or above the threshold byte: one class less than the bucket's least plus one.
  const __m256i atOrAbove = _mm256_cmpeq_epi8(_mm256_max_epu8(bits, threshold), bits);
  __m256i classes = _mm256_add_epi8(lookup(loop.buckets.leastPlusOne, low, high), atOrAbove);
  __m256i undecided = _mm256_andnot_si256(
      _mm256_cmpeq_epi8(threshold, _mm256_setzero_si256()), _mm256_cmpeq_epi8(bits, threshold));
  // The loose thresholds, on all 13 bits (the class in the low byte never carries).
  for (int32_t k = 0; k < loop.buckets.looseCount; ++k) {
    const __m256i prefix = _mm256_set1_epi16(loop.buckets.loosePrefix[k]);
    classes = _mm256_sub_epi16(classes, _mm256_cmpgt_epi16(prefix, bits));
    undecided = _mm256_or_si256(undecided, _mm256_cmpeq_epi16(bits, prefix));
  }
  classes = _mm256_and_si256(classes, _mm256_set1_epi16(0xFF));
  if ((_mm256_movemask_epi8(undecided) & 0x55555555) != 0) [[unlikely]] {
    alignas(16) uint8_t exact[kDrawsPerVector];
    for (int32_t i = 0; i < kDrawsPerVector; ++i)
      exact[i] = static_cast<uint8_t>(i < count ? drawClass(loop, drawBits53(words + 2 * i))
                                                : loop.noDraw);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(exact));
  }
  const __m128i scrambled =
      _mm_packus_epi16(_mm256_castsi256_si128(classes), _mm256_extracti128_si256(classes, 1));
  const __m128i inOrder = _mm_shuffle_epi8(
      scrambled, _mm_setr_epi8(0, 2, 8, 10, 1, 3, 9, 11, 4, 6, 12, 14, 5, 7, 13, 15));
  const __m128i drawn =
      _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(count)),
                     _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  return _mm_blendv_epi8(_mm_set1_epi8(static_cast<char>(loop.noDraw)), inOrder, drawn);
}

// The form's vector work.
struct Avx2 {
  using Level = int32_t;
  struct Costs {
    int32_t coke;
    int32_t pieces;
  };

  static Level levelFrom(int32_t level) { return level; }
  static int32_t levelOf(Level level) { return level; }
  static Costs noCosts() { return {0, 0}; }
  static int32_t cokeOf(Costs costs) { return costs.coke; }
  static int32_t piecesOf(Costs costs) { return costs.pieces; }

  // Reads only the words of the draws: the last vector of a block ends at the generator's end.
  ENHANCE_AVX2_LOOP_TARGET static __m128i classifyVector(const TrialLoopTables& loop,
                                                         const uint32_t* words, int32_t count) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i w[4];
    for (int k = 0; k < 4; ++k)
      w[k] = _mm256_maskload_epi32(reinterpret_cast<const int*>(words + 8 * k),
                                   _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * count - 8 * k), lane));
    return classifyWords(loop, w, words, count);
  }

  // The refill has no AVX2 form with the classification fused in that pays: SSE2 with the
  // previous block's term last is as fast as an AVX2 recursion here, and the fused work slows it.
  static bool refillClassifying(RandomGenerator&, const TrialLoopTables&, ClassifiedDraws&) {
    return false;
  }

  ENHANCE_AVX2_LOOP_TARGET static __m256i load(const char* at) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
  }

  // The group's map (its first 32 bytes: the states in order) and costs are built while the
  // level waits; only one load a group is on the carried chain.
  template <bool kCosts, int kPairs>
  ENHANCE_AVX2_LOOP_TARGET static bool applyGroup(const TrialLoopTables& loop, uint16_t first,
                                                  const uint16_t* rest, Level& level,
                                                  Costs& groupCosts) {
    const char* maps = reinterpret_cast<const char*>(loop.pairMaps);
    const char* costTable = reinterpret_cast<const char*>(loop.pairCosts);
    __m256i map = load(maps + first);
    __m256i coke = kCosts ? load(costTable + first) : _mm256_setzero_si256();
    __m256i pieces = kCosts ? load(costTable + first + kCopyOffset) : _mm256_setzero_si256();
    for (int k = 0; k < kPairs - 1; ++k) {
      const __m256i low = lowIndices(map);
      const __m256i high = highIndices(map);
      if (kCosts) {
        coke = _mm256_add_epi8(coke, lookup(costTable + rest[k], low, high));
        pieces = _mm256_add_epi8(pieces, lookup(costTable + rest[k] + kCopyOffset, low, high));
      }
      map = lookup(maps + rest[k], low, high);
    }
    alignas(32) uint8_t composed[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(composed), map);
    const int32_t next = composed[level];
    if (next == loop.targetReached) return true;
    if (kCosts) {
      alignas(32) uint8_t cokeBytes[32];
      alignas(32) uint8_t piecesBytes[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(cokeBytes), coke);
      _mm256_store_si256(reinterpret_cast<__m256i*>(piecesBytes), pieces);
      groupCosts.coke += cokeBytes[level];
      groupCosts.pieces += piecesBytes[level];
    }
    level = next;
    return false;
  }
};

}  // namespace

int32_t talliedSetsAvx2(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& /*trace*/,
                        TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return runSets<Avx2>(g, loop, sets, maxSets, attemptBudget);
}

}  // namespace enhance::internal

#endif
