// SFMT-19937: the SIMD-oriented Fast Mersenne Twister with Mersenne exponent 19937.
// Its 32-bit output sequence for a seed is the published one for that seed.
#pragma once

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
  alignas(16) uint32_t state[kStateWords];  // block k is words 4k (low) .. 4k+3 (high)
};

// The simulator's one generator, all zeros at start.
extern RandomGenerator theGenerator;

// Seeds for records other than theGenerator that are used before being seeded; counts down.
extern uint32_t autoSeedCounter;

void seedWithInteger(RandomGenerator& g, uint32_t seed);
void seedWithArray(RandomGenerator& g, const uint32_t* keys, uint32_t count);

// Resets the read position and the sampler caches and makes sure the state lies on the
// full-period orbit. Both seedings call it last.
void certifyPeriod(RandomGenerator& g);

// Regenerates all 156 blocks in place.
void refillBlock(RandomGenerator& g);

// The rare case of nextUint32: seeds a record that was never seeded (theGenerator with 1, any
// other from autoSeedCounter), then regenerates the block. The next word is then state[0].
void startNextBlock(RandomGenerator& g);

inline uint32_t nextUint32(RandomGenerator& g) {
  int32_t i = g.index;
  // One unsigned compare covers both rare cases: 0 (never seeded; after a refill it is consumed
  // at once) and 624 (block used up). Setting i here rather than rereading the record keeps the
  // position in a register in callers' loops.
  if (static_cast<uint32_t>(i - 1) >= kStateWords - 1) [[unlikely]] {
    startNextBlock(g);
    i = 0;
  }
  g.index = i + 1;
  return g.state[i];
}

// A multiple of 2^-53 in [0, 1 - 2^-53]: the top 53 bits of (y << 32 | x), x drawn first.
inline double nextReal53(RandomGenerator& g) {
  uint32_t x;
  uint32_t y;
  if (static_cast<uint32_t>(g.index - 1) < kStateWords - 2) [[likely]] {  // both in this block
    x = g.state[g.index];
    y = g.state[g.index + 1];
    g.index += 2;
  } else {
    x = nextUint32(g);
    y = nextUint32(g);
  }
  // Below 2^53, so the signed conversion (one instruction) is exact.
  const int64_t bits = static_cast<int64_t>((uint64_t{y} << 21) | (x >> 11));
  return static_cast<double>(bits) * 0x1p-53;
}

}  // namespace enhance
