// Makes a record hand out chosen 32-bit words, and counts the words a call takes. Test support:
// it writes the record directly, which only code in random/ does.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "random/sfmt.h"

namespace enhance::testing {

// Up to 622 words, served from the current state without a refill. Leaves the sampler caches
// as they are, so a test can script words behind a cached bound or a waiting normal.
inline void scriptWords(RandomGenerator& g, std::initializer_list<uint32_t> words) {
  g.index = 2;  // 0 would mean "never seeded"
  int position = 2;
  for (uint32_t word : words) g.state[position++] = word;
}

// A record of all zeros, as a never-seeded one is.
inline std::unique_ptr<RandomGenerator> zeroedGenerator() {
  auto g = std::make_unique<RandomGenerator>();
  std::memset(g.get(), 0, sizeof *g);
  return g;
}

// Changes the word that a record prepared by scriptWords hands out `position` words on.
inline void scriptWordAt(RandomGenerator& g, int position, uint32_t word) {
  g.state[2 + position] = word;
}

// Words the record can hand out before its next refill (624 right after a refill, 0 after
// seeding).
inline int wordsLeftInBlock(const RandomGenerator& g) {
  return kStateWords - g.index;
}

// Words taken since scriptWords.
inline int wordsTaken(const RandomGenerator& g) {
  return g.index - 2;
}

// The number of 32-bit words that call(g) takes from g's stream, refills included: replays
// the stream on a copy until it stands where g does. -1 if that takes more than `limit` words.
template <typename Call>
int wordsDrawnBy(RandomGenerator& g, Call call, int limit = 1 << 20) {
  auto replay = std::make_unique<RandomGenerator>(g);
  call(g);
  for (int words = 0; words <= limit; ++words) {
    if (replay->index == g.index && std::memcmp(replay->state, g.state, sizeof g.state) == 0)
      return words;
    nextUint32(*replay);
  }
  return -1;
}

}  // namespace enhance::testing
