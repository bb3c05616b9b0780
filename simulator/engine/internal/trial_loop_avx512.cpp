// The trial loop by composed level maps (AVX-512 with byte permutes).
//
// A draw moves a set's state (its level, or "target reached") by a map that depends on the draw
// alone: how many levels it succeeds at. Maps compose, so the maps of a group of draws are
// composed with byte permutes before the set's level is known, and only the group's map is
// applied to the level: a few cycles a group instead of a few an attempt. The coke and the lost
// pieces ride along as costs per starting state. When a group's map reaches the target, a walk
// over that group finds the attempt that did it, so each set takes exactly the draws the scalar
// loop takes. The classes of a block's draws are worked out once, for all the sets of a batch
// that take them; the groups start wherever a set does, and are padded with "no draw" at the
// block's end. A machine runs here only if a state fits a byte lane, two copies of a map fit 64
// bytes, and (where costs are counted) a group's coke a byte: checked when the tables are built
// (level_maps.cpp).
#include "simulator/engine/internal/trial_loop_forms.h"

#if defined(ENHANCE_X86_64_FORMS)

#include <algorithm>

#include "random/refill_visiting.h"
#include "random/x86_intrinsics.h"

#define ENHANCE_AVX512_LOOP_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
// The classification needs no byte permutes: it also runs inside the refill, whose target it must
// not exceed.
#define ENHANCE_AVX512_CLASSIFY_TARGET ENHANCE_VISITING_REFILL_AVX512_TARGET

namespace enhance::internal {
namespace {

#define ENHANCE_FORM_TARGET ENHANCE_AVX512_LOOP_TARGET
#define ENHANCE_FORM_CLASSIFY_TARGET ENHANCE_AVX512_CLASSIFY_TARGET
#include "simulator/engine/internal/composed_map_sets.inc"

// The classes of `count` (at most 16) draws, one a 32-bit lane; "no draw" in the lanes past
// `count`. The draws' words are `lower` and `higher`, and in memory at `words` for the rare
// vector decided draw by draw.
ENHANCE_AVX512_CLASSIFY_TARGET inline __m512i classifyWords(const TrialLoopTables& loop,
                                                            __m512i lower, __m512i higher,
                                                            const uint32_t* words, int32_t count) {
  const __mmask16 drawn = static_cast<__mmask16>(count >= 16 ? 0xFFFF : (1u << count) - 1);
  const __m512i oddLanes =
      _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
  const __m512i upper = _mm512_permutex2var_epi32(lower, oddLanes, higher);
  const __m512i bucket = _mm512_srli_epi32(upper, kBucketShift);
  const auto byBucket = [&](const uint32_t* table) ENHANCE_AVX512_CLASSIFY_TARGET {
    const __m512i* halves = reinterpret_cast<const __m512i*>(table);
    return _mm512_permutex2var_epi32(_mm512_loadu_si512(halves), bucket,
                                     _mm512_loadu_si512(halves + 1));
  };
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i least = byBucket(loop.buckets.leastClass);
  const __m512i threshold = byBucket(loop.buckets.threshold);
  __mmask16 undecided = _mm512_mask_cmpeq_epi32_mask(drawn, upper, threshold);
  __m512i classes =
      _mm512_mask_add_epi32(least, _mm512_cmplt_epu32_mask(upper, threshold), least, one);
  for (int32_t k = 0; k < loop.buckets.looseCount; ++k) {
    const __m512i loose = _mm512_set1_epi32(static_cast<int32_t>(loop.buckets.looseThreshold[k]));
    undecided |= _mm512_mask_cmpeq_epi32_mask(drawn, upper, loose);
    classes = _mm512_mask_add_epi32(classes, _mm512_cmplt_epu32_mask(upper, loose), classes, one);
  }
  if (undecided != 0) [[unlikely]] {
    alignas(64) uint32_t exact[kDrawsPerVector];
    for (int32_t i = 0; i < kDrawsPerVector; ++i)
      exact[i] = static_cast<uint32_t>(i < count ? drawClass(loop, drawBits53(words + 2 * i))
                                                 : loop.noDraw);
    return _mm512_load_si512(exact);
  }
  return _mm512_mask_mov_epi32(_mm512_set1_epi32(loop.noDraw), drawn, classes);
}

// The same from memory, reading only the words of the draws: the last vector of a block ends at
// the generator's end.
ENHANCE_AVX512_CLASSIFY_TARGET inline __m512i classifyLanes(const TrialLoopTables& loop,
                                                            const uint32_t* words, int32_t count) {
  const __mmask16 lower = static_cast<__mmask16>(count >= 8 ? 0xFFFF : (1u << 2 * count) - 1);
  const __mmask16 higher = static_cast<__mmask16>(count >= 16 ? 0xFFFF
                                                  : count > 8 ? (1u << 2 * (count - 8)) - 1
                                                              : 0);
  return classifyWords(loop, _mm512_maskz_loadu_epi32(lower, words),
                       _mm512_maskz_loadu_epi32(higher, words + kDrawsPerVector), words, count);
}

// The form's vector work.
struct Avx512 {
  // The level in every byte, plus 32 in the upper half: the index that reads both copies of a
  // map (see level_maps.h).
  using Level = __m512i;
  // Coke in bits 0..63, pieces in bits 256..319.
  using Costs = __m512i;

  ENHANCE_AVX512_LOOP_TARGET static __m512i copyOffset() {
    return _mm512_maskz_set1_epi8(~uint64_t{0} << kCopyOffset, kCopyOffset);
  }
  ENHANCE_AVX512_LOOP_TARGET static Level levelFrom(int32_t level) {
    return _mm512_add_epi8(_mm512_set1_epi8(static_cast<char>(level)), copyOffset());
  }
  ENHANCE_AVX512_LOOP_TARGET static int32_t levelOf(Level level) {
    return _mm_cvtsi128_si32(_mm512_castsi512_si128(level)) & 0xFF;
  }
  ENHANCE_AVX512_LOOP_TARGET static Costs noCosts() { return _mm512_setzero_si512(); }
  ENHANCE_AVX512_LOOP_TARGET static int32_t cokeOf(Costs costs) {
    return static_cast<int32_t>(_mm_cvtsi128_si64(_mm512_castsi512_si128(costs)));
  }
  ENHANCE_AVX512_LOOP_TARGET static int32_t piecesOf(Costs costs) {
    return static_cast<int32_t>(
        _mm_cvtsi128_si64(_mm512_extracti32x4_epi32(costs, kCopyOffset / 16)));
  }

  ENHANCE_AVX512_CLASSIFY_TARGET static __m128i classifyVector(const TrialLoopTables& loop,
                                                               const uint32_t* words,
                                                               int32_t count) {
    return _mm512_cvtepi32_epi8(classifyLanes(loop, words, count));
  }

  // Where the generator's block is used up: the refill with the classification fused in, where
  // the recursion leaves the vector units idle. False when the refill form in use is another.
  ENHANCE_AVX512_CLASSIFY_TARGET static bool refillClassifying(RandomGenerator& g,
                                                               const TrialLoopTables& loop,
                                                               ClassifiedDraws& classified) {
#if defined(ENHANCE_HAVE_AVX512_REFILL)
    // A vector is two visits' draws: the first half waits for the second.
    static_assert(kDrawsPerVector == 2 * kDrawsPerVisit);
    static_assert(drawsPerBlock() % kDrawsPerVector == kDrawsPerVisit,
                  "the block ends with half a vector");
    classified.pairParity = 0;
    __m512i firstHalf = _mm512_setzero_si512();
    const uint32_t* firstHalfWords = nullptr;
    const auto classify = [&](int32_t first, const uint32_t* words,
                              __m512i lanes) ENHANCE_AVX512_CLASSIFY_TARGET {
      if (first % kDrawsPerVector == 0) {
        firstHalf = lanes;
        firstHalfWords = words;
      } else {
        storeVector(loop, classified, first - kDrawsPerVisit,
                    _mm512_cvtepi32_epi8(
                        classifyWords(loop, firstHalf, lanes, firstHalfWords, kDrawsPerVector)));
      }
    };
    if (!refillBlockVisitingAvx512(g, classify)) return false;
    storeVector(loop, classified, drawsPerBlock() - kDrawsPerVisit,
                _mm512_cvtepi32_epi8(classifyWords(loop, firstHalf, _mm512_setzero_si512(),
                                                   firstHalfWords, kDrawsPerVisit)));
    padClassified(loop, classified, kVectorsPerBlock);
    classified.count = drawsPerBlock();
    classified.synced = 1;  // the first draw, taken by the refill
    return true;
#else
    (void)g;
    (void)loop;
    (void)classified;
    return false;
#endif
  }

  ENHANCE_AVX512_LOOP_TARGET static __m512i load(const char* table, uint16_t offset) {
    return _mm512_load_si512(table + offset);
  }

  // The group's map and costs are built while the level waits; only their application to the
  // level is on the carried chain.
  template <bool kCosts, int kPairs>
  ENHANCE_AVX512_LOOP_TARGET static bool applyGroup(const TrialLoopTables& loop, uint16_t first,
                                                    const uint16_t* rest, Level& level,
                                                    Costs& groupCosts) {
    const char* maps = reinterpret_cast<const char*>(loop.pairMaps);
    const char* costTable = reinterpret_cast<const char*>(loop.pairCosts);
    __m512i map = load(maps, first);
    __m512i costs = kCosts ? load(costTable, first) : _mm512_setzero_si512();
    for (int k = 0; k < kPairs - 1; ++k) {
      if (kCosts)
        costs = _mm512_add_epi8(costs, _mm512_permutexvar_epi8(map, load(costTable, rest[k])));
      map = _mm512_permutexvar_epi8(map, load(maps, rest[k]));
    }
    const __m512i next = _mm512_permutexvar_epi8(level, map);
    const __m512i targetReached = _mm512_set1_epi8(static_cast<char>(loop.targetReached));
    if (_mm512_mask_cmpeq_epi8_mask(1, next, targetReached) != 0) return true;
    if (kCosts) {
      constexpr __mmask64 kCostLanes = uint64_t{1} | uint64_t{1} << kCopyOffset;
      groupCosts = _mm512_add_epi64(
          groupCosts, _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(kCostLanes, level, costs),
                                      _mm512_setzero_si512()));
    }
    level = next;
    return false;
  }
};

}  // namespace

int32_t talliedSetsAvx512(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& /*trace*/,
                          TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return runSets<Avx512>(g, loop, sets, maxSets, attemptBudget);
}

}  // namespace enhance::internal

#endif
