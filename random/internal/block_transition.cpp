#include "random/internal/block_transition.h"

#include <cstddef>

#include "random/internal/refill.h"

namespace enhance::internal {
namespace {

// A block as two 64-bit halves, low first; the state as 2 * 156 of them.
constexpr int kHalves = 2 * kStateBlocks;

constexpr uint64_t pairOf(uint32_t low, uint32_t high) {
  return (uint64_t{high} << 32) | low;
}

// The 32-bit shifts of the recursion done on two words at once, masking what crosses a word.
constexpr uint64_t kRightMask[2] = {pairOf(kMask[0], kMask[1]) & pairOf(~0u >> kSr1, ~0u >> kSr1),
                                    pairOf(kMask[2], kMask[3]) & pairOf(~0u >> kSr1, ~0u >> kSr1)};
constexpr uint64_t kLeftMask = pairOf(~0u << kSl1, ~0u << kSl1);

// One step on a ring of blocks whose oldest block is at `start`: the new block replaces it and
// the ring moves on. The same recursion as refillBlock, whose block k is the ring's oldest.
inline void step(uint64_t* ring, int& start) {
  const auto at = [&](int offset) {
    const int k = start + offset;
    return ring + 2 * (k < kStateBlocks ? k : k - kStateBlocks);
  };
  uint64_t* a = ring + 2 * start;
  const uint64_t* b = at(kPos1);
  const uint64_t* c = at(kStateBlocks - 2);
  const uint64_t* d = at(kStateBlocks - 1);
  // a << 8 and c >> 8 as 128-bit numbers.
  const uint64_t left0 = a[0] << 8;
  const uint64_t left1 = (a[1] << 8) | (a[0] >> 56);
  const uint64_t right0 = (c[0] >> 8) | (c[1] << 56);
  const uint64_t right1 = c[1] >> 8;
  a[0] ^= left0 ^ ((b[0] >> kSr1) & kRightMask[0]) ^ right0 ^ ((d[0] << kSl1) & kLeftMask);
  a[1] ^= left1 ^ ((b[1] >> kSr1) & kRightMask[1]) ^ right1 ^ ((d[1] << kSl1) & kLeftMask);
  start = start + 1 < kStateBlocks ? start + 1 : 0;
}

// Bit 0 of blocks 0, 1, 2, ... of the block sequence whose first 156 blocks are g's state.
std::vector<uint64_t> lowBitSequence(RandomGenerator g, int count) {
  std::vector<uint64_t> bits(count / 64 + 1, 0);
  for (int n = 0; n < count; ++n) {
    const int block = n % kStateBlocks;
    if (block == 0 && n > 0) refillBlock(g);
    bits[n / 64] |= uint64_t{g.state[4 * block] & 1u} << (n % 64);
  }
  return bits;
}

}  // namespace

void applyToState(const Gf2Polynomial& q, uint32_t* state) {
  uint64_t s[kHalves];
  uint64_t r[kHalves] = {};
  for (int i = 0; i < kHalves; ++i) s[i] = pairOf(state[2 * i], state[2 * i + 1]);
  // Horner: r = T r + q_i s from the top coefficient down. The ring's oldest block is at
  // `start`, so s is added rotated.
  int start = 0;
  for (int i = degreeOf(q); i >= 0; --i) {
    step(r, start);
    if ((q[i / 64] >> (i % 64)) & 1u) {
      const int split = kHalves - 2 * start;
      for (int k = 0; k < split; ++k) r[2 * start + k] ^= s[k];
      for (int k = split; k < kHalves; ++k) r[k - split] ^= s[k];
    }
  }
  for (int i = 0; i < kHalves; ++i) {
    int k = i + 2 * start;
    if (k >= kHalves) k -= kHalves;
    state[2 * i] = static_cast<uint32_t>(r[k]);
    state[2 * i + 1] = static_cast<uint32_t>(r[k] >> 32);
  }
}

Gf2Modulus findTransitionModulus() {
  // Bit 0 of the blocks of one seeded state already has a minimal polynomial of the state's full
  // 19968 bits of degree (the tests check it). It divides T's minimal polynomial, which divides T's
  // characteristic polynomial of that same degree, so all three are equal.
  RandomGenerator g{};
  seedWithInteger(g, 5489);
  return makeModulus(minimalPolynomial(lowBitSequence(g, 2 * kStateBits), 2 * kStateBits));
}

const Gf2Modulus& transitionModulus() {
  static const Gf2Modulus modulus = findTransitionModulus();
  return modulus;
}

}  // namespace enhance::internal
