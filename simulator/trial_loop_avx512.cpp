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
// block's end. Constraint for a maintainer: a state must fit a byte lane, two copies of a map in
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

#include <algorithm>

#include "random/refill_visiting.h"

#define ENHANCE_AVX512_LOOP_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
// The classification needs no byte permutes: it also runs inside the refill, whose target it must
// not exceed.
#define ENHANCE_AVX512_CLASSIFY_TARGET ENHANCE_VISITING_REFILL_TARGET

namespace enhance::internal {
namespace {

// Draws are classified sixteen at a time, one 32-bit lane each, by the draw's upper word: it
// decides every threshold except one equal to it, and then the chunk is classified exactly.
constexpr int kDrawsPerChunk = 16;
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

// The classes of `count` (at most 16) draws, one a 32-bit lane; kNoDraw in the lanes past
// `count`. The draws' words are `lower` and `higher`, and in memory at `words` for the rare
// chunk decided draw by draw.
ENHANCE_AVX512_CLASSIFY_TARGET inline __m512i classifyWords(__m512i lower, __m512i higher,
                                                            const uint32_t* words, int32_t count) {
  const __mmask16 drawn = count >= 16 ? 0xFFFF : (1u << count) - 1;
  const __m512i oddLanes =
      _mm512_set_epi32(31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1);
  const __m512i upper = _mm512_permutex2var_epi32(lower, oddLanes, higher);
  const __m512i bucket = _mm512_srli_epi32(upper, kBucketShift);
  const __m512i* least = reinterpret_cast<const __m512i*>(kBucketTable.leastClass);
  const __m512i* thresholds = reinterpret_cast<const __m512i*>(kBucketTable.threshold);
  const __m512i threshold = _mm512_permutex2var_epi32(_mm512_loadu_si512(thresholds), bucket,
                                                      _mm512_loadu_si512(thresholds + 1));
  const __m512i leastClasses =
      _mm512_permutex2var_epi32(_mm512_loadu_si512(least), bucket, _mm512_loadu_si512(least + 1));
  const __m512i oneMore = _mm512_add_epi32(leastClasses, _mm512_set1_epi32(1));
  const __m512i noDraw = _mm512_set1_epi32(kNoDraw);
  if (_mm512_mask_cmpeq_epi32_mask(drawn, upper, threshold) != 0) [[unlikely]] {
    alignas(64) uint32_t classes[kDrawsPerChunk];
    for (int32_t i = 0; i < kDrawsPerChunk; ++i)
      classes[i] = i < count ? drawClass(drawBits53(words + 2 * i)) : kNoDraw;
    return _mm512_load_si512(classes);
  }
  return _mm512_mask_mov_epi32(
      noDraw, drawn,
      _mm512_mask_mov_epi32(leastClasses, _mm512_cmplt_epu32_mask(upper, threshold), oneMore));
}

// The same from memory, reading only the words of the draws: the last chunk of a block ends at
// the generator's end.
ENHANCE_AVX512_CLASSIFY_TARGET inline __m512i classifyChunk(const uint32_t* words, int32_t count) {
  const __mmask16 lower = count >= 8 ? 0xFFFF : (1u << 2 * count) - 1;
  const __mmask16 higher = count >= 16 ? 0xFFFF : count > 8 ? (1u << 2 * (count - 8)) - 1 : 0;
  return classifyWords(_mm512_maskz_loadu_epi32(lower, words),
                       _mm512_maskz_loadu_epi32(higher, words + kDrawsPerChunk), words, count);
}

// The draws a set may take next without asking the generator: those left in its current block,
// classified once for all the sets that take them. Position q is the q-th of them. The block's
// draws pair up from position `lead` on (the first of each pair at lead + 2p), and so do the
// composed maps; a group that starts between the two draws of a pair takes its first draw alone.
constexpr int32_t kSegmentCapacity = kStateWords / 2;
constexpr int32_t kChunksPerSegment = (kSegmentCapacity + kDrawsPerChunk - 1) / kDrawsPerChunk;
struct Segment {
  int32_t count = 0;       // draws; none until the first set asks for one
  int32_t synced = 0;      // draws the generator already counts as taken
  int32_t pairParity = 0;  // pairs of draws start at the positions of this parity
  alignas(64) uint8_t classes[1 + kChunksPerSegment * kDrawsPerChunk];
  // The table offset of each pair; pairs of "no draw" past the end, for the padded groups.
  alignas(64) uint16_t pairOffsets[(kChunksPerSegment + 1) * kDrawsPerChunk / 2];
};

// The table offset of one draw followed by "no draw".
inline uint16_t singleDrawOffset(int32_t drawClass) {
  return static_cast<uint16_t>(64 * (kPaddedClasses * drawClass + kNoDraw));
}

// Tells the generator that the draws before position q are taken.
inline void sync(RandomGenerator& g, Segment& segment, int32_t q) {
  takeBlockDraws(g, q - segment.synced);
  segment.synced = q;
}

// Stores a chunk's classes for the draws from position `at` on (where a pair starts), with the
// table offsets of its eight pairs: 64 * (kPaddedClasses * first class + second class).
ENHANCE_AVX512_CLASSIFY_TARGET inline void storeChunk(Segment& segment, int32_t at,
                                                      __m512i classes) {
  const __m128i bytes = _mm512_cvtepi32_epi8(classes);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(segment.classes + at), bytes);
  const __m128i pairIndex = _mm_set1_epi16(static_cast<int16_t>(1 << 8 | kPaddedClasses));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(segment.pairOffsets + (at - segment.pairParity) / 2),
                   _mm_slli_epi16(_mm_maddubs_epi16(bytes, pairIndex), 6));
}

// Pairs of "no draw" after the last chunk, for groups padded past the end.
ENHANCE_AVX512_CLASSIFY_TARGET inline void padSegment(Segment& segment, int32_t chunks) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(segment.pairOffsets + chunks * kDrawsPerChunk / 2),
                   _mm_set1_epi16(static_cast<int16_t>(64 * (kPairClasses - 1))));
}

// The generator's next draws, from position 0. A draw needing a first seeding or a refill, or
// lying across two blocks, is taken through nextBits53 first, as the other forms take it.
ENHANCE_AVX512_CLASSIFY_TARGET void startSegment(RandomGenerator& g, Segment& segment) {
  BlockDraws block = blockDraws(g);
  int32_t lead = 0;  // 1 when position 0 is a draw already taken
  if (block.count == 0) {
    segment.classes[0] = static_cast<uint8_t>(drawClass(nextBits53(g)));
    lead = 1;
    block = blockDraws(g);
  }
  segment.count = lead + block.count;
  segment.synced = lead;
  segment.pairParity = lead;
  for (int32_t i = 0; i < block.count; i += kDrawsPerChunk) {
    const int32_t left = block.count - i;
    storeChunk(segment, lead + i,
               classifyChunk(block.words + 2 * i, left < kDrawsPerChunk ? left : kDrawsPerChunk));
  }
  padSegment(segment, (block.count + kDrawsPerChunk - 1) / kDrawsPerChunk);
}

// Where the generator's block is used up: the refill with the classification fused in, where the
// recursion leaves the vector units idle. False when the refill form in use is another.
ENHANCE_AVX512_CLASSIFY_TARGET bool refillSegment(RandomGenerator& g, Segment& segment) {
#if defined(ENHANCE_HAVE_VISITING_REFILL)
  constexpr int32_t kBlocksPerChunk = kDrawsPerChunk / 2;
  static_assert(kStateBlocks % kBlocksPerChunk == 4, "the block ends with half a chunk");
  segment.pairParity = 0;
  __m512i firstHalf = _mm512_setzero_si512();
  const auto classify = [&](int block, __m512i words) ENHANCE_AVX512_CLASSIFY_TARGET {
    if (block % kBlocksPerChunk == 0) {
      firstHalf = words;
    } else {
      const int32_t first = 2 * (block - kBlocksPerChunk / 2);
      storeChunk(segment, first,
                 classifyWords(firstHalf, words, g.state + 2 * first, kDrawsPerChunk));
    }
  };
  if (!refillBlockVisiting(g, classify)) return false;
  const int32_t last = kStateWords / 2 - kDrawsPerChunk / 2;
  storeChunk(
      segment, last,
      classifyWords(firstHalf, _mm512_setzero_si512(), g.state + 2 * last, kDrawsPerChunk / 2));
  padSegment(segment, kChunksPerSegment);
  segment.count = kStateWords / 2;
  segment.synced = 1;  // the first draw, taken by the refill
  return true;
#else
  (void)g;
  (void)segment;
  return false;
#endif
}

// One draw at a time, from `level`, until the count runs out or the target is reached; returns
// the draws used.
inline int32_t walk(const TrialLoop& loop, const uint8_t* classes, int32_t count, int32_t& level,
                    int32_t& coke, int32_t& pieces) {
  for (int32_t i = 0; i < count; ++i) {
    coke += loop.stepCoke[level];
    pieces += loop.stepPieces[classes[i]][level];
    level = loop.stepMap[classes[i]][level];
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

ENHANCE_AVX512_LOOP_TARGET inline int32_t levelOf(__m512i levels) {
  return _mm_cvtsi128_si32(_mm512_castsi512_si128(levels)) & 0xFF;
}

// A set that reached the target after `attempts`, with the costs walked one by one and those of
// the groups.
template <bool kCosts>
ENHANCE_AVX512_LOOP_TARGET inline TalliedSet reached(int32_t attempts, int32_t coke, int32_t pieces,
                                                     __m512i groupCosts) {
  if (!kCosts) return {true, attempts, 0, 1};
  return {true, attempts, coke + cokeOf(groupCosts), pieces + piecesOf(groupCosts)};
}

// A group's map, and its costs by starting state, from its first pair (or lone draw) and the
// offsets of the three pairs after it.
struct Group {
  __m512i map;
  __m512i costs;
};

template <bool kCosts>
ENHANCE_AVX512_LOOP_TARGET inline Group composeGroup(const TrialLoop& loop, uint16_t first,
                                                     const uint16_t* rest) {
  const char* maps = reinterpret_cast<const char*>(loop.pairMaps);
  const char* costTable = reinterpret_cast<const char*>(loop.pairCosts);
  __m512i map = load(maps, first);
  __m512i costs = kCosts ? load(costTable, first) : _mm512_setzero_si512();
  for (int k = 0; k < kDrawsPerGroup / 2 - 1; ++k) {
    if (kCosts)
      costs = _mm512_add_epi8(costs, _mm512_permutexvar_epi8(map, load(costTable, rest[k])));
    map = _mm512_permutexvar_epi8(map, load(maps, rest[k]));
  }
  return {map, costs};
}

// One set from position q of the segment, which it moves past the set's draws.
template <bool kCosts>
ENHANCE_AVX512_LOOP_TARGET TalliedSet runSet(RandomGenerator& g, const TrialLoop& loop,
                                             Segment& segment, int32_t& q) {
  // A state in every byte, plus 32 in the upper half: the index that reads both copies.
  const __m512i copyOffset = _mm512_maskz_set1_epi8(~uint64_t{0} << kCopyOffset, kCopyOffset);
  const __m512i targetReached = _mm512_add_epi8(_mm512_set1_epi8(kTargetReached), copyOffset);
  constexpr __mmask64 kCostLanes = uint64_t{1} | uint64_t{1} << kCopyOffset;

  const int32_t limit = loop.parameters.attemptsPerSet;
  __m512i levels = _mm512_add_epi8(
      _mm512_set1_epi8(static_cast<char>(loop.parameters.initialLevel)), copyOffset);
  int32_t n = 0;
  int32_t coke = 0;  // of the attempts walked one by one; the groups' add up in groupCosts
  int32_t pieces = 1;
  __m512i groupCosts = _mm512_setzero_si512();  // coke in bits 0..63, pieces in 256..319

  // Moves the set past a group of `drawn` draws from q (only the level is on the carried chain);
  // true when the target is reached in it, with the set moved to the attempt that did it.
  const auto advance = [&](const Group& group, int32_t drawn) ENHANCE_AVX512_LOOP_TARGET {
    const __m512i next = _mm512_permutexvar_epi8(levels, group.map);
    if (_mm512_mask_cmpeq_epi8_mask(1, next, targetReached) != 0) [[unlikely]] {
      int32_t level = levelOf(levels);
      const int32_t used = walk(loop, segment.classes + q, drawn, level, coke, pieces);
      q += used;
      n += used;
      return true;
    }
    if (kCosts)
      groupCosts = _mm512_add_epi64(
          groupCosts,
          _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(kCostLanes, levels, group.costs),
                          _mm512_setzero_si512()));
    levels = next;
    q += drawn;
    n += drawn;
    return false;
  };

  while (n < limit) {
    if (q == segment.count) {
      sync(g, segment, q);
      if (!refillSegment(g, segment)) startSegment(g, segment);
      q = 0;
    }
    // Groups are eight draws, or seven when one starts between the two draws of a pair (it takes
    // the first alone); at the segment's end fewer, padded with "no draw".
    const int32_t inSegment = segment.count - q;
    const int32_t pair = (q - segment.pairParity) >> 1;  // the pair holding draw q
    const bool betweenPairs = ((q - segment.pairParity) & 1) != 0;
    const int32_t inGroup = std::min(inSegment, kDrawsPerGroup - betweenPairs);
    if (limit - n < inGroup) {  // the set's last few draws
      int32_t level = levelOf(levels);
      const int32_t used = walk(loop, segment.classes + q, limit - n, level, coke, pieces);
      q += used;
      n += used;
      if (level == kTargetReached) return reached<kCosts>(n, coke, pieces, groupCosts);
      break;
    }
    const uint16_t* pairs = segment.pairOffsets + pair;
    if (betweenPairs) {
      const uint16_t first = singleDrawOffset(segment.classes[q]);
      if (advance(composeGroup<kCosts>(loop, first, pairs + 1), inGroup))
        return reached<kCosts>(n, coke, pieces, groupCosts);
      continue;
    }
    // Whole groups, as many as both the segment and the set have room for; then a padded one.
    const int32_t wholeGroups = std::min(inSegment, limit - n) / kDrawsPerGroup;
    for (int32_t k = 0; k < wholeGroups; ++k, pairs += kDrawsPerGroup / 2)
      if (advance(composeGroup<kCosts>(loop, pairs[0], pairs + 1), kDrawsPerGroup))
        return reached<kCosts>(n, coke, pieces, groupCosts);
    if (wholeGroups == 0 && advance(composeGroup<kCosts>(loop, pairs[0], pairs + 1), inGroup))
      return reached<kCosts>(n, coke, pieces, groupCosts);
  }
  return {false, n, 0, 1};
}

}  // namespace

int32_t talliedSetsAvx512(RandomGenerator& g, const TrialLoop& loop, LevelTrace& /*trace*/,
                          TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  Segment segment;
  int32_t q = 0;
  int64_t attempts = 0;
  int32_t count = 0;
  while (count < maxSets) {
    TalliedSet& set = sets[count++];
    if (!loop.countsCosts) {
      set = runSet<false>(g, loop, segment, q);
    } else if (!loop.replaysSuccesses) {
      set = runSet<true>(g, loop, segment, q);
    } else {
      // A copy of 2.5 KB against a set of a thousand draws or more.
      sync(g, segment, q);
      RandomGenerator again = g;
      set = runSet<false>(g, loop, segment, q);
      if (set.reachedTarget) {
        Segment replayed;
        int32_t replayedAt = 0;
        set = runSet<true>(again, loop, replayed, replayedAt);
      }
    }
    if ((attempts += set.attempts) >= attemptBudget) break;
  }
  sync(g, segment, q);
  return count;
}

}  // namespace enhance::internal

#endif
