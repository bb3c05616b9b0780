#include "random/sfmt.h"

#include <cstring>

namespace enhance {

RandomGenerator theGenerator;
uint32_t autoSeedCounter = 0xFFFFFFFFu;

namespace {

constexpr int kPos1 = 122;
constexpr int kSl1 = 18;
constexpr int kSr1 = 11;
constexpr uint32_t kMask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr uint32_t kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

// One block of the recursion. Every word of `out` is computed from the old words of `a`,
// so `out` may alias `a`.
inline void recurse(uint32_t* out, const uint32_t* a, const uint32_t* b, const uint32_t* c,
                    const uint32_t* d) {
  // a << 8 and c >> 8, each as one 128-bit number.
  const uint32_t l0 = a[0] << 8;
  const uint32_t l1 = (a[1] << 8) | (a[0] >> 24);
  const uint32_t l2 = (a[2] << 8) | (a[1] >> 24);
  const uint32_t l3 = (a[3] << 8) | (a[2] >> 24);
  const uint32_t r0 = (c[0] >> 8) | (c[1] << 24);
  const uint32_t r1 = (c[1] >> 8) | (c[2] << 24);
  const uint32_t r2 = (c[2] >> 8) | (c[3] << 24);
  const uint32_t r3 = c[3] >> 8;
  out[0] = a[0] ^ l0 ^ ((b[0] >> kSr1) & kMask[0]) ^ r0 ^ (d[0] << kSl1);
  out[1] = a[1] ^ l1 ^ ((b[1] >> kSr1) & kMask[1]) ^ r1 ^ (d[1] << kSl1);
  out[2] = a[2] ^ l2 ^ ((b[2] >> kSr1) & kMask[2]) ^ r2 ^ (d[2] << kSl1);
  out[3] = a[3] ^ l3 ^ ((b[3] >> kSr1) & kMask[3]) ^ r3 ^ (d[3] << kSl1);
}

uint32_t initF1(uint32_t x) { return (x ^ (x >> 27)) * 1664525u; }
uint32_t initF2(uint32_t x) { return (x ^ (x >> 27)) * 1566083941u; }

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
  uint32_t* st = g.state;
  const uint32_t* c = st + 4 * (kStateBlocks - 2);
  const uint32_t* d = st + 4 * (kStateBlocks - 1);
  for (int k = 0; k < kStateBlocks; ++k) {
    uint32_t* a = st + 4 * k;
    const uint32_t* b = st + 4 * ((k + kPos1) % kStateBlocks);
    recurse(a, a, b, c, d);
    c = d;
    d = a;
  }
}

uint32_t nextUint32Slow(RandomGenerator& g) {
  if (g.index == 0) {
    if (&g == &theGenerator) {
      seedWithInteger(g, 1);
    } else {
      seedWithInteger(g, autoSeedCounter);
      --autoSeedCounter;
    }
  }
  if (g.index == kStateWords) {
    refillBlock(g);
    g.index = 0;
  }
  return g.state[g.index++];
}

}  // namespace enhance
