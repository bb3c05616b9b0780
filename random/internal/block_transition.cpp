#include "random/internal/block_transition.h"

#include <cstddef>
#include <iterator>
#include <vector>

#include "random/internal/refill.h"

namespace enhance::internal {
namespace {

#include "random/internal/step_polynomial.inc"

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
// (The record is 64-byte aligned: taken by reference and copied here, not passed by value.)
std::vector<uint64_t> lowBitSequence(const RandomGenerator& start, int count) {
  RandomGenerator g = start;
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
  // Horner's rule in base T^8: r = T^8 r + (q_8w+7 T^7 + ... + q_8w) s, window by window from the
  // top, with the 256 sums of T^0 s .. T^7 s made beforehand. Eight steps and one addition of a
  // state per window instead of about four additions: the additions are the cost.
  constexpr int kWindow = 8;
  // 640 KiB, kept for the thread's next jump: fresh pages for every jump cost more than it.
  thread_local std::vector<uint64_t> sums;
  sums.assign((size_t{1} << kWindow) * kHalves, 0);
  {
    uint64_t power[kHalves];  // T^j s, oldest block first
    uint64_t ring[kHalves];
    for (int i = 0; i < kHalves; ++i) ring[i] = pairOf(state[2 * i], state[2 * i + 1]);
    int ringStart = 0;
    for (int j = 0; j < kWindow; ++j) {
      for (int i = 0; i < kHalves; ++i) {
        int k = i + 2 * ringStart;
        if (k >= kHalves) k -= kHalves;
        power[i] = ring[k];
      }
      // Every sum with bit j set is the one without it plus T^j s.
      const size_t bit = size_t{1} << j;
      for (size_t with = bit; with < 2 * bit; ++with) {
        uint64_t* to = &sums[with * kHalves];
        const uint64_t* from = &sums[(with - bit) * kHalves];
        for (int i = 0; i < kHalves; ++i) to[i] = from[i] ^ power[i];
      }
      step(ring, ringStart);
    }
  }
  uint64_t r[kHalves] = {};
  int start = 0;  // the ring's oldest block, where the sums' first block is added
  for (int w = degreeOf(q) / kWindow; w >= 0; --w) {
    for (int j = 0; j < kWindow; ++j) step(r, start);
    const size_t bits = (q[w * kWindow / 64] >> (w * kWindow % 64)) & ((size_t{1} << kWindow) - 1);
    if (bits == 0) continue;
    const uint64_t* sum = &sums[bits * kHalves];
    const int split = kHalves - 2 * start;
    for (int k = 0; k < split; ++k) r[2 * start + k] ^= sum[k];
    for (int k = split; k < kHalves; ++k) r[k - split] ^= sum[k];
  }
  for (int i = 0; i < kHalves; ++i) {
    int k = i + 2 * start;
    if (k >= kHalves) k -= kHalves;
    state[2 * i] = static_cast<uint32_t>(r[k]);
    state[2 * i + 1] = static_cast<uint32_t>(r[k] >> 32);
  }
}

Gf2Polynomial findTransitionPolynomial() {
  // Bit 0 of the blocks of one seeded state already has a minimal polynomial of the state's full
  // 19968 bits of degree (the tests check it). It divides T's minimal polynomial, which divides T's
  // characteristic polynomial of that same degree, so all three are equal.
  RandomGenerator g{};
  seedWithInteger(g, 5489);
  return minimalPolynomial(lowBitSequence(g, 2 * kStateBits), 2 * kStateBits);
}

Gf2Polynomial builtInTransitionPolynomial() {
  return Gf2Polynomial(std::begin(kStepPolynomialWords), std::end(kStepPolynomialWords));
}

const Gf2Modulus& transitionModulus() {
  static const Gf2Modulus modulus = makeModulus(builtInTransitionPolynomial());
  return modulus;
}

}  // namespace enhance::internal
