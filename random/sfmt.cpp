#include "random/sfmt.h"

#include <cstring>

#include "random/refill_form.h"

namespace enhance {

RandomGenerator theGenerator;
std::atomic<uint32_t> autoSeedCounter = 0xFFFFFFFFu;

namespace {

constexpr uint32_t kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

uint32_t initF1(uint32_t x) {
  return (x ^ (x >> 27)) * 1664525u;
}
uint32_t initF2(uint32_t x) {
  return (x ^ (x >> 27)) * 1566083941u;
}

}  // namespace

void seedWithInteger(RandomGenerator& g, uint32_t seed) {
  g.state[0] = seed;
  for (uint32_t i = 1; i < kStateWords; ++i) {
    const uint32_t prev = g.state[i - 1];
    g.state[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
  }
  certifyPeriod(g);
}

void seedWithArray(RandomGenerator& g, const uint32_t* keys, uint32_t count) {
  constexpr uint32_t kSize = kStateWords;
  constexpr uint32_t kMid = 306;
  constexpr uint32_t kLag = 11;
  uint32_t* st = g.state;
  std::memset(st, 0x8b, sizeof g.state);
  // count + 1 may wrap for count = 2^32 - 1; then it is not above 624, as in the recursion.
  uint32_t n = (count + 1 > kSize) ? count + 1 : kSize;

  uint32_t r = initF1(st[0] ^ st[kMid] ^ st[kSize - 1]);
  st[kMid] += r;
  r += count;
  st[kMid + kLag] += r;
  st[0] = r;
  --n;

  uint32_t i = 1;
  uint32_t j = 0;
  for (; j < n && j < count; ++j) {
    r = initF1(st[i] ^ st[(i + kMid) % kSize] ^ st[(i + kSize - 1) % kSize]);
    st[(i + kMid) % kSize] += r;
    r += keys[j] + i;
    st[(i + kMid + kLag) % kSize] += r;
    st[i] = r;
    i = (i + 1) % kSize;
  }
  for (; j < n; ++j) {
    r = initF1(st[i] ^ st[(i + kMid) % kSize] ^ st[(i + kSize - 1) % kSize]);
    st[(i + kMid) % kSize] += r;
    r += i;
    st[(i + kMid + kLag) % kSize] += r;
    st[i] = r;
    i = (i + 1) % kSize;
  }
  for (j = 0; j < kSize; ++j) {
    r = initF2(st[i] + st[(i + kMid) % kSize] + st[(i + kSize - 1) % kSize]);
    st[(i + kMid) % kSize] ^= r;
    r -= i;
    st[(i + kMid + kLag) % kSize] ^= r;
    st[i] = r;
    i = (i + 1) % kSize;
  }
  certifyPeriod(g);
}

void certifyPeriod(RandomGenerator& g) {
  g.index = kStateWords;
  g.boundCache = 0;
  g.hasSpareNormal = 0;

  uint32_t inner = 0;
  for (int w = 0; w < 4; ++w) inner ^= g.state[w] & kParity[w];
  for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
  if (inner & 1u) return;

  for (int w = 0; w < 4; ++w) {
    for (int bit = 0; bit < 32; ++bit) {
      const uint32_t mask = 1u << bit;
      if (kParity[w] & mask) {
        g.state[w] ^= mask;
        return;
      }
    }
  }
}

void refillBlock(RandomGenerator& g) {
  CpuFormsOf<RefillForm>::table.activeFunction()(g.state);
}

namespace internal {

void seedIfNeverSeeded(RandomGenerator& g) {
  if (g.index != 0) return;
  if (&g == &theGenerator) {
    seedWithInteger(g, 1);
  } else {
    seedWithInteger(g, autoSeedCounter.fetch_sub(1, std::memory_order_relaxed));
  }
}

uint32_t firstWordOfNextBlock(RandomGenerator& g) {
  seedIfNeverSeeded(g);
  refillBlock(g);
  g.index = 1;
  return g.state[0];
}

}  // namespace internal
}  // namespace enhance
