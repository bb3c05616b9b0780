// The trial loop by composed level maps (AVX-512 with byte permutes).
//
// A draw moves a set's state (its level, or "target reached") by a map that depends on the draw
// alone: how many levels it succeeds at. Maps compose, so the maps of a group of draws are
// composed with byte permutes before the set's level is known, and only the group's map is
// applied to the level: a few cycles a group instead of a few an attempt. The coke and the lost
// pieces ride along as costs per starting state. When a group's map reaches the target, a walk
// over that group finds the attempt that did it, so each set takes exactly the draws the scalar
// loop takes. Constraint for a maintainer: a state must fit a byte lane, two copies of a map in
// 64 bytes, and a group's coke in a byte (static_asserts in level_maps.h and below).
#include "simulator/internal/trial_loops.h"

#if defined(ENHANCE_HAVE_AVX512_TRIAL_LOOP)

// GCC 12's AVX-512 intrinsics start from a deliberately uninitialized value, which its own
// uninitialized-use warnings then report.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define ENHANCE_AVX512_LOOP_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

namespace enhance::internal {
namespace {

// Draws are classified sixteen at a time, one 32-bit lane each, by the draw's upper word: it
// decides every threshold except one equal to it, and then the chunk is classified exactly.
constexpr int kDrawsPerChunk = 16;
static_assert(kDrawsPerChunk == 2 * kDrawsPerGroup, "a chunk is two groups of four pairs");
static_assert(kPairClasses * 64 <= 0xFFFF, "a pair's table offset fits 16 bits");

// Draw m is (upper word << 21 | lower word >> 11), so m < t when upper < t >> 21 and m >= t when
// upper > t >> 21.
constexpr uint32_t upperThreshold(int32_t j) {
  return static_cast<uint32_t>(
      drawThreshold(kLevelRules[kFewestLevelsSucceeded + j].successChance) >> 21);
}

// The upper word's top five bits pick a bucket: the class of its draws is the bucket's least
// class, plus one below the one threshold that may lie inside it (none: 0, below no word).
constexpr int kBucketShift = 27;
constexpr int kBuckets = 32;  // two registers of 32-bit lanes

struct Buckets {
  uint32_t leastClass[kBuckets];
  uint32_t threshold[kBuckets];
  bool atMostOneThresholdEach;
};

constexpr Buckets makeBuckets() {
  Buckets buckets{};
  buckets.atMostOneThresholdEach = true;
  for (int b = 0; b < kBuckets; ++b) {
    const uint64_t first = uint64_t(b) << kBucketShift;
    const uint64_t last = (uint64_t(b + 1) << kBucketShift) - 1;
    int inside = 0;
    for (int32_t j = 0; j < kClassThresholds; ++j) {
      const uint64_t t = upperThreshold(j);
      if (t > last) ++buckets.leastClass[b];
      if (t >= first && t <= last) {
        ++inside;
        buckets.threshold[b] = static_cast<uint32_t>(t);
      }
    }
    if (inside > 1) buckets.atMostOneThresholdEach = false;
  }
  return buckets;
}
constexpr Buckets kBucketTable = makeBuckets();
static_assert(kBucketTable.atMostOneThresholdEach,
              "the classes are read from 32 buckets of the upper word: no two success chances "
              "may lie within 1/32 of each other");

// The table offsets of the chunk's eight pairs, from its classes one by one.
void classifyExactly(const uint32_t* words, uint16_t* offsets) {
  for (int pair = 0; pair < kDrawsPerChunk / 2; ++pair) {
    const int32_t first = drawClass(drawBits53(words + 4 * pair));
    const int32_t second = drawClass(drawBits53(words + 4 * pair + 2));
    offsets[pair] = static_cast<uint16_t>(64 * (kDrawClasses * first + second));
  }
}

ENHANCE_AVX512_LOOP_TARGET inline void classifyChunk(const uint32_t* words, uint16_t* offsets) {
  const __m512i oddLanes =
      _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
  const __m512i upper = _mm512_permutex2var_epi32(_mm512_loadu_si512(words), oddLanes,
                                                  _mm512_loadu_si512(words + kDrawsPerChunk));
  const __m512i bucket = _mm512_srli_epi32(upper, kBucketShift);
  const __m512i* least = reinterpret_cast<const __m512i*>(kBucketTable.leastClass);
  const __m512i* thresholds = reinterpret_cast<const __m512i*>(kBucketTable.threshold);
  const __m512i threshold = _mm512_permutex2var_epi32(_mm512_loadu_si512(thresholds), bucket,
                                                      _mm512_loadu_si512(thresholds + 1));
  __m512i classes =
      _mm512_permutex2var_epi32(_mm512_loadu_si512(least), bucket, _mm512_loadu_si512(least + 1));
  classes = _mm512_mask_sub_epi32(classes, _mm512_cmplt_epu32_mask(upper, threshold), classes,
                                  _mm512_set1_epi32(-1));
  const __mmask16 unsure = _mm512_cmpeq_epi32_mask(upper, threshold);
  if (unsure != 0) [[unlikely]] {
    classifyExactly(words, offsets);
    return;
  }
  const __m128i pairs = _mm_maddubs_epi16(
      _mm512_cvtepi32_epi8(classes), _mm_set1_epi16(static_cast<int16_t>(1 << 8 | kDrawClasses)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(offsets), _mm_slli_epi16(pairs, 6));
}

// One draw at a time, from `level`, until the count runs out or the target is reached; returns
// the draws used.
inline int32_t walk(const TrialLoop& loop, const uint32_t* words, int32_t count, int32_t& level,
                    int32_t& coke, int32_t& pieces) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t drawClass = internal::drawClass(drawBits53(words + 2 * i));
    coke += loop.stepCoke[level];
    pieces += loop.stepPieces[drawClass][level];
    level = loop.stepMap[drawClass][level];
    if (level == kTargetReached) return i + 1;
  }
  return count;
}

ENHANCE_AVX512_LOOP_TARGET inline __m512i load(const char* table, uint16_t offset) {
  return _mm512_load_si512(table + offset);
}

// The coke in bits 0..63 and the pieces in bits 256..319 of the groups' costs.
ENHANCE_AVX512_LOOP_TARGET inline int32_t cokeOf(__m512i costs) {
  return static_cast<int32_t>(_mm_cvtsi128_si64(_mm512_castsi512_si128(costs)));
}
ENHANCE_AVX512_LOOP_TARGET inline int32_t piecesOf(__m512i costs) {
  return static_cast<int32_t>(
      _mm_cvtsi128_si64(_mm512_extracti32x4_epi32(costs, kCopyOffset / 16)));
}

// A set that reached the target after `attempts`, with the costs walked one by one and those of
// the groups.
template <bool kCosts>
ENHANCE_AVX512_LOOP_TARGET inline TalliedSet reached(int32_t attempts, int32_t coke, int32_t pieces,
                                                     __m512i groupCosts) {
  if (!kCosts) return {true, attempts, 0, 1};
  return {true, attempts, coke + cokeOf(groupCosts), pieces + piecesOf(groupCosts)};
}

template <bool kCosts>
ENHANCE_AVX512_LOOP_TARGET TalliedSet runSet(RandomGenerator& g, const TrialLoop& loop) {
  const char* pairMaps = reinterpret_cast<const char*>(loop.pairMaps);
  const char* pairCosts = reinterpret_cast<const char*>(loop.pairCosts);
  // A state in every byte, plus 32 in the upper half: the index that reads both copies.
  const __m512i copyOffset = _mm512_maskz_set1_epi8(~uint64_t{0} << kCopyOffset, kCopyOffset);
  const __m512i targetReached = _mm512_add_epi8(_mm512_set1_epi8(kTargetReached), copyOffset);
  constexpr __mmask64 kCostLanes = uint64_t{1} | uint64_t{1} << kCopyOffset;

  const int32_t limit = loop.parameters.attemptsPerSet;
  int32_t level = loop.parameters.initialLevel;
  int32_t n = 0;
  int32_t coke = 0;  // of the attempts walked one by one; the groups' add up in groupCosts
  int32_t pieces = 1;
  __m512i groupCosts = _mm512_setzero_si512();  // coke in bits 0..63, pieces in 256..319

  while (n < limit) {
    const BlockDraws block = blockDraws(g);
    if (block.count == 0) {  // a refill, a first seeding, or a draw across two blocks
      const uint64_t m = nextBits53(g);
      const int32_t drawClass = internal::drawClass(m);
      ++n;
      coke += loop.stepCoke[level];
      pieces += loop.stepPieces[drawClass][level];
      level = loop.stepMap[drawClass][level];
      if (level == kTargetReached) return reached<kCosts>(n, coke, pieces, groupCosts);
      continue;
    }
    const int32_t count = block.count < limit - n ? block.count : limit - n;
    int32_t i = 0;
    if (count >= kDrawsPerChunk) {
      __m512i levels = _mm512_add_epi8(_mm512_set1_epi8(static_cast<char>(level)), copyOffset);
      for (; i + kDrawsPerChunk <= count; i += kDrawsPerChunk) {
        alignas(16) uint16_t offsets[kDrawsPerChunk / 2];
        classifyChunk(block.words + 2 * i, offsets);
        for (int group = 0; group < 2; ++group) {
          const uint16_t* pairs = offsets + 4 * group;
          // The group's map and costs, built while the level waits.
          __m512i map = load(pairMaps, pairs[0]);
          __m512i costs = kCosts ? load(pairCosts, pairs[0]) : _mm512_setzero_si512();
          for (int pair = 1; pair < 4; ++pair) {
            if (kCosts)
              costs = _mm512_add_epi8(costs,
                                      _mm512_permutexvar_epi8(map, load(pairCosts, pairs[pair])));
            map = _mm512_permutexvar_epi8(map, load(pairMaps, pairs[pair]));
          }
          const __m512i next = _mm512_permutexvar_epi8(levels, map);
          if (_mm512_mask_cmpeq_epi8_mask(1, next, targetReached) != 0) [[unlikely]] {
            // The target falls inside this group: find the attempt.
            level = _mm_cvtsi128_si32(_mm512_castsi512_si128(levels)) & 0xFF;
            const int32_t before = i + kDrawsPerGroup * group;
            const int32_t used =
                walk(loop, block.words + 2 * before, kDrawsPerGroup, level, coke, pieces);
            n += before + used;
            takeBlockDraws(g, before + used);
            return reached<kCosts>(n, coke, pieces, groupCosts);
          }
          if (kCosts)
            groupCosts = _mm512_add_epi64(
                groupCosts,
                _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(kCostLanes, levels, costs),
                                _mm512_setzero_si512()));
          levels = next;
        }
      }
      level = _mm_cvtsi128_si32(_mm512_castsi512_si128(levels)) & 0xFF;
    }
    // The rest of the block, or of the set.
    const int32_t used = walk(loop, block.words + 2 * i, count - i, level, coke, pieces);
    n += i + used;
    takeBlockDraws(g, i + used);
    if (level == kTargetReached) return reached<kCosts>(n, coke, pieces, groupCosts);
  }
  return {false, n, 0, 1};
}

}  // namespace

TalliedSet talliedSetAvx512(RandomGenerator& g, const TrialLoop& loop, LevelTrace& /*trace*/) {
  if (!loop.countsCosts) return runSet<false>(g, loop);
  if (!loop.replaysSuccesses) return runSet<true>(g, loop);
  // A copy of 2.5 KB against a set of a thousand draws or more.
  const RandomGenerator start = g;
  const TalliedSet set = runSet<false>(g, loop);
  if (!set.reachedTarget) return set;
  RandomGenerator again = start;
  return runSet<true>(again, loop);
}

}  // namespace enhance::internal

#endif
