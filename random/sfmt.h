// SFMT-19937: the SIMD-oriented Fast Mersenne Twister with Mersenne exponent 19937.
// Its 32-bit output sequence for a seed is the published one for that seed.
#pragma once

#include <atomic>
#include <cstdint>

namespace enhance {

inline constexpr int kStateWords = 624;  // 156 blocks of 128 bits
inline constexpr int kStateBlocks = kStateWords / 4;

inline constexpr const char* kSfmtIdentification =
    "SFMT-19937:122-18-1-11-1:dfffffef-ddfecb7f-bffaffff-bffffff6";

// A plain record, all zeros until seeded. It also carries the caches of the bounded-integer
// and normal samplers, which seeding clears.
struct RandomGenerator {
  int32_t index;            // next word of state to hand out; 624 = refill first; 0 = never seeded
  int32_t boundCache;       // last bound the bounded-integer sampler was set up for; 0 = none
  uint32_t scaledBound;     // that bound times 2^boundShift, in (2^30, 2^31]
  int32_t boundShift;       //
  uint32_t hasSpareNormal;  // 1 while spareNormal waits to be handed out
  double spareNormal;       //
  alignas(64) uint32_t state[kStateWords];  // block k is words 4k (low) .. 4k+3 (high)
};

// The simulator's one generator, all zeros at start.
extern RandomGenerator theGenerator;

// Seeds for records other than theGenerator that are used before being seeded; counts down.
// Atomic: threads that each first draw from a record of their own take distinct seeds.
extern std::atomic<uint32_t> autoSeedCounter;

void seedWithInteger(RandomGenerator& g, uint32_t seed);
void seedWithArray(RandomGenerator& g, const uint32_t* keys, uint32_t count);

// Resets the read position and the sampler caches and makes sure the state lies on the
// full-period orbit. Both seedings call it last.
void certifyPeriod(RandomGenerator& g);

// Regenerates all 156 blocks in place.
void refillBlock(RandomGenerator& g);

namespace internal {
// Seeds a record that was never seeded as its first draw would: theGenerator with 1, any other
// from autoSeedCounter.
void seedIfNeverSeeded(RandomGenerator& g);

// The rare case of nextUint32: seeds a record that was never seeded (theGenerator with 1, any
// other from autoSeedCounter), regenerates the block and hands out its first word.
uint32_t firstWordOfNextBlock(RandomGenerator& g);

// Whether every word of a seeded record's block is taken: the next draw needs a refill.
inline bool blockUsedUp(const RandomGenerator& g) {
  return g.index == kStateWords;
}

// For a refill made outside nextUint32 (which takes a word at once, since a record that stands
// at word 0 is one never seeded): the new block's first draw counts as taken.
inline void takeFirstDrawOfNewBlock(RandomGenerator& g) {
  g.index = 2;
}
}  // namespace internal

inline uint32_t nextUint32(RandomGenerator& g) {
  const int32_t i = g.index;
  // One unsigned compare covers both rare cases: 0 (never seeded) and 624 (block used up).
  if (static_cast<uint32_t>(i - 1) >= kStateWords - 1) [[unlikely]]
    return internal::firstWordOfNextBlock(g);
  g.index = i + 1;
  return g.state[i];
}

// The words, and the draws of two words, that one refill makes: the most a block holds.
constexpr int32_t wordsPerBlock() {
  return kStateWords;
}
constexpr int32_t drawsPerBlock() {
  return kStateWords / 2;
}

// Whether the record is still all zeros: its first draw will seed it.
inline bool neverSeeded(const RandomGenerator& g) {
  return g.index == 0;
}

// The 53 bits of a draw made of two successive words, x first: the top 53 bits of (y << 32 | x).
inline uint64_t drawBits53(const uint32_t* xy) {
  return ((uint64_t{xy[1]} << 32) | xy[0]) >> 11;
}

// The next draw as a whole number m below 2^53; nextReal53 is m * 2^-53.
inline uint64_t nextBits53(RandomGenerator& g) {
  if (static_cast<uint32_t>(g.index - 1) < kStateWords - 2) [[likely]] {  // both in this block
    const uint64_t m = drawBits53(g.state + g.index);
    g.index += 2;
    return m;
  }
  const uint32_t xy[2] = {nextUint32(g), nextUint32(g)};
  return drawBits53(xy);
}

// A multiple of 2^-53 in [0, 1 - 2^-53].
inline double nextReal53(RandomGenerator& g) {
  // Below 2^53, so the signed conversion (one instruction) is exact.
  return static_cast<double>(static_cast<int64_t>(nextBits53(g))) * 0x1p-53;
}

// The whole draws the current block still holds, for loops that take many at once: draw i is
// drawBits53(words + 2 * i), the same as the next calls of nextBits53 would give. Empty when the
// next draw needs a first seeding or a refill, or straddles two blocks: take that one with
// nextBits53, then ask again.
struct BlockDraws {
  const uint32_t* words;
  int32_t count;
};

inline BlockDraws blockDraws(const RandomGenerator& g) {
  if (g.index == 0) return {g.state, 0};  // never seeded
  return {g.state + g.index, (kStateWords - g.index) / 2};
}

// Marks the first `used` draws of blockDraws(g) as taken.
inline void takeBlockDraws(RandomGenerator& g, int32_t used) {
  g.index += 2 * used;
}

}  // namespace enhance
