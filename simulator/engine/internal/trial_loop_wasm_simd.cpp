// The trial loop by composed level maps with WebAssembly's 128-bit SIMD (see
// trial_loop_avx512.cpp for the idea), modelled on the AVX2 form: a map over up to 32 states is
// two vectors of 16, and a lookup into it is two byte swizzles (i8x16.swizzle gives zero for an
// index of 16 or more, so the index less 16 picks from the upper half) merged with an or. Where a
// pass's levels all lie below 16 (every pass on the built-in machine), one swizzle does.
//
// Built only into the page's SIMD kernel (web/kernel.cpp), a module of its own: a module holding
// a single SIMD instruction fails to load where SIMD is missing, so the page's main module stays
// without, and calls this through an import (trial_loop_wasm_kernel.cpp).
#include "simulator/engine/internal/trial_loop_forms.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

#include <algorithm>

// The shared part stores the classes and pairs with SSSE3 intrinsics, which Emscripten maps to
// the same SIMD.
#include <tmmintrin.h>

namespace enhance::internal {
namespace {

// Inlined throughout: a group's bookkeeping is otherwise a call with the level in memory.
#define ENHANCE_FORM_TARGET __attribute__((always_inline))
#define ENHANCE_FORM_CLASSIFY_TARGET
#include "simulator/engine/internal/composed_map_sets.inc"

// A 32-byte table as its two halves.
struct Halves {
  v128_t low;
  v128_t high;
};

inline Halves halvesAt(const void* table) {
  const v128_t* at = static_cast<const v128_t*>(table);
  return {wasm_v128_load(at), wasm_v128_load(at + 1)};
}

// The table's bytes at `index` (each below 32), given `less16` = index - 16.
inline v128_t lookup(Halves table, v128_t index, v128_t less16) {
  return wasm_v128_or(wasm_i8x16_swizzle(table.low, index), wasm_i8x16_swizzle(table.high, less16));
}

inline v128_t less16(v128_t index) {
  return wasm_i8x16_sub(index, wasm_i8x16_splat(16));
}

// The 13 bits the buckets classify by (AVX2 form's, trial_loop_avx2.cpp) of the eight draws
// whose words are at `words`, in 16-bit lanes in draw order.
inline v128_t prefixBits(const uint32_t* words) {
  const v128_t* at = reinterpret_cast<const v128_t*>(words);
  const v128_t upper0 = wasm_i32x4_shuffle(wasm_v128_load(at), wasm_v128_load(at + 1), 1, 3, 5, 7);
  const v128_t upper1 =
      wasm_i32x4_shuffle(wasm_v128_load(at + 2), wasm_v128_load(at + 3), 1, 3, 5, 7);
  constexpr int kDropped = kPrefixShift;
  return wasm_u16x8_narrow_i32x4(wasm_u32x4_shr(upper0, kDropped),
                                 wasm_u32x4_shr(upper1, kDropped));
}

// The classes of the sixteen draws whose 32 words are at `words`, as bytes in draw order, "no
// draw" from `count` on; the draws at `exactWords` are classified exactly when one is undecided.
// Words past `count` must be zero.
inline v128_t classifyWords(const TrialLoopTables& loop, const uint32_t* words,
                            const uint32_t* exactWords, int32_t count) {
  const v128_t bits0 = prefixBits(words);
  const v128_t bits1 = prefixBits(words + 16);
  const v128_t byteMask = wasm_i16x8_splat(0xFF);
  const v128_t bucket = wasm_u8x16_narrow_i16x8(wasm_u16x8_shr(bits0, 8), wasm_u16x8_shr(bits1, 8));
  const v128_t sub =
      wasm_u8x16_narrow_i16x8(wasm_v128_and(bits0, byteMask), wasm_v128_and(bits1, byteMask));
  const v128_t high = less16(bucket);
  const v128_t threshold = lookup(halvesAt(loop.buckets.subThreshold), bucket, high);
  // At or above the threshold byte: one class less than the bucket's least plus one.
  v128_t classes = wasm_i8x16_add(lookup(halvesAt(loop.buckets.leastPlusOne), bucket, high),
                                  wasm_u8x16_ge(sub, threshold));
  v128_t undecided = wasm_v128_andnot(wasm_i8x16_eq(sub, threshold),
                                      wasm_i8x16_eq(threshold, wasm_i8x16_splat(0)));
  if (loop.buckets.looseCount > 0) {
    // On all 13 bits: each loose threshold above a draw's is one class more.
    v128_t above0 = wasm_i16x8_splat(0);
    v128_t above1 = wasm_i16x8_splat(0);
    for (int32_t k = 0; k < loop.buckets.looseCount; ++k) {
      const v128_t prefix = wasm_i16x8_splat(loop.buckets.loosePrefix[k]);
      above0 = wasm_i16x8_sub(above0, wasm_i16x8_gt(prefix, bits0));
      above1 = wasm_i16x8_sub(above1, wasm_i16x8_gt(prefix, bits1));
      undecided = wasm_v128_or(undecided, wasm_i8x16_narrow_i16x8(wasm_i16x8_eq(bits0, prefix),
                                                                  wasm_i16x8_eq(bits1, prefix)));
    }
    classes = wasm_i8x16_add(classes, wasm_u8x16_narrow_i16x8(above0, above1));
  }
  if (wasm_v128_any_true(undecided)) [[unlikely]] {
    alignas(16) uint8_t exact[kDrawsPerVector];
    for (int32_t i = 0; i < kDrawsPerVector; ++i)
      exact[i] = static_cast<uint8_t>(i < count ? drawClass(loop, drawBits53(exactWords + 2 * i))
                                                : loop.noDraw);
    return wasm_v128_load(exact);
  }
  const v128_t drawn =
      wasm_i8x16_gt(wasm_i8x16_splat(static_cast<int8_t>(count)),
                    wasm_i8x16_make(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  return wasm_v128_bitselect(classes, wasm_i8x16_splat(static_cast<int8_t>(loop.noDraw)), drawn);
}

// The form's vector work.
struct WasmSimd {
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

  // Reads only the words of the draws: the last vector of a block ends at the generator's end,
  // and may end at the memory's, so a short one is copied beside zeros first.
  static v128_t classifyVector(const TrialLoopTables& loop, const uint32_t* words, int32_t count) {
    if (count == kDrawsPerVector) return classifyWords(loop, words, words, count);
    alignas(16) uint32_t padded[2 * kDrawsPerVector] = {};
    std::copy(words, words + 2 * count, padded);
    return classifyWords(loop, padded, words, count);
  }

  static bool refillClassifying(RandomGenerator&, const TrialLoopTables&, ClassifiedDraws&) {
    return false;
  }

  // As the AVX2 form's: the group's map and costs are built while the level waits; only the
  // load of one byte a group is on the carried chain.
  template <bool kCosts, int kPairs>
  static bool applyGroup(const TrialLoopTables& loop, uint16_t first, const uint16_t* rest,
                         Level& level, Costs& groupCosts) {
    if (std::max(loop.parameters.initialLevel, loop.parameters.targetLevel - 1) < 16)
      return applyGroupBelow16<kCosts, kPairs>(loop, first, rest, level, groupCosts);
    return applyGroupAllStates<kCosts, kPairs>(loop, first, rest, level, groupCosts);
  }

  // A set's level never passes its start or the level below its target (a success there reaches
  // the target), and from a level it can be at, a map leads to another or to "target reached".
  // Where those levels all lie below 16, only the lower half of a map is composed, by one swizzle
  // a map: a state it leaves for "target reached" (which may lie above 16, where the swizzle
  // gives 0) is marked as it happens, and what follows it is not read. The other states' entries
  // are never read either.
  template <bool kCosts, int kPairs>
  static bool applyGroupBelow16(const TrialLoopTables& loop, uint16_t first, const uint16_t* rest,
                                Level& level, Costs& groupCosts) {
    const char* maps = reinterpret_cast<const char*>(loop.pairMaps);
    const char* costTable = reinterpret_cast<const char*>(loop.pairCosts);
    const v128_t targetReached = wasm_i8x16_splat(static_cast<int8_t>(loop.targetReached));
    v128_t map = wasm_v128_load(maps + first);
    v128_t reached = wasm_i8x16_eq(map, targetReached);
    v128_t coke = kCosts ? wasm_v128_load(costTable + first) : map;
    v128_t pieces = kCosts ? wasm_v128_load(costTable + first + kCopyOffset) : map;
    for (int k = 0; k < kPairs - 1; ++k) {
      if (kCosts) {
        coke = wasm_i8x16_add(coke, wasm_i8x16_swizzle(wasm_v128_load(costTable + rest[k]), map));
        pieces = wasm_i8x16_add(
            pieces, wasm_i8x16_swizzle(wasm_v128_load(costTable + rest[k] + kCopyOffset), map));
      }
      map = wasm_i8x16_swizzle(wasm_v128_load(maps + rest[k]), map);
      reached = wasm_v128_or(reached, wasm_i8x16_eq(map, targetReached));
    }
    alignas(16) uint8_t composed[16];
    alignas(16) uint8_t reachedBytes[16];
    wasm_v128_store(composed, map);
    wasm_v128_store(reachedBytes, reached);
    if (reachedBytes[level] != 0) return true;
    if (kCosts) {
      alignas(16) uint8_t cokeBytes[16];
      alignas(16) uint8_t piecesBytes[16];
      wasm_v128_store(cokeBytes, coke);
      wasm_v128_store(piecesBytes, pieces);
      groupCosts.coke += cokeBytes[level];
      groupCosts.pieces += piecesBytes[level];
    }
    level = composed[level];
    return false;
  }

  // Both halves of every map, as the AVX2 form composes them.
  template <bool kCosts, int kPairs>
  static bool applyGroupAllStates(const TrialLoopTables& loop, uint16_t first, const uint16_t* rest,
                                  Level& level, Costs& groupCosts) {
    const char* maps = reinterpret_cast<const char*>(loop.pairMaps);
    const char* costTable = reinterpret_cast<const char*>(loop.pairCosts);
    const v128_t zero = wasm_i8x16_splat(0);
    Halves map = halvesAt(maps + first);
    Halves coke = kCosts ? halvesAt(costTable + first) : Halves{zero, zero};
    Halves pieces = kCosts ? halvesAt(costTable + first + kCopyOffset) : Halves{zero, zero};
    // Each half of the map looks up the next map, and the costs after it, at its states.
    const auto step = [&](v128_t& half, v128_t& cokeHalf, v128_t& piecesHalf, const Halves& next,
                          const Halves& addCoke, const Halves& addPieces) {
      const v128_t high = less16(half);
      if (kCosts) {
        cokeHalf = wasm_i8x16_add(cokeHalf, lookup(addCoke, half, high));
        piecesHalf = wasm_i8x16_add(piecesHalf, lookup(addPieces, half, high));
      }
      half = lookup(next, half, high);
    };
    for (int k = 0; k < kPairs - 1; ++k) {
      const Halves next = halvesAt(maps + rest[k]);
      const Halves addCoke = kCosts ? halvesAt(costTable + rest[k]) : next;
      const Halves addPieces = kCosts ? halvesAt(costTable + rest[k] + kCopyOffset) : next;
      step(map.low, coke.low, pieces.low, next, addCoke, addPieces);
      step(map.high, coke.high, pieces.high, next, addCoke, addPieces);
    }
    alignas(16) uint8_t composed[32];
    wasm_v128_store(composed, map.low);
    wasm_v128_store(composed + 16, map.high);
    const int32_t next = composed[level];
    if (next == loop.targetReached) return true;
    if (kCosts) {
      alignas(16) uint8_t cokeBytes[32];
      alignas(16) uint8_t piecesBytes[32];
      wasm_v128_store(cokeBytes, coke.low);
      wasm_v128_store(cokeBytes + 16, coke.high);
      wasm_v128_store(piecesBytes, pieces.low);
      wasm_v128_store(piecesBytes + 16, pieces.high);
      groupCosts.coke += cokeBytes[level];
      groupCosts.pieces += piecesBytes[level];
    }
    level = next;
    return false;
  }
};

}  // namespace

int32_t talliedSetsWasmSimd(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& /*trace*/,
                            TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return runSets<WasmSimd>(g, loop, sets, maxSets, attemptBudget);
}

}  // namespace enhance::internal

#endif
