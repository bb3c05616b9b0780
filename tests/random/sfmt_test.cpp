/*
 * Tests the generator's output stream. It checks known answers for integer and array seeding, that
 * records seeded alike agree, the certification of a seed that would otherwise give a stuck state,
 * and exactly when a refill happens. It also covers automatic seeding of records that were never
 * seeded: the global one acts as seed 1, and the others take seeds from a counter that counts
 * down, on several threads as well. Further tests cover how nextReal53 builds a double from two
 * words and whether every refill form the build and CPU support yields identical words. Records
 * from zeroedGenerator are treated as never seeded.
 */
#include "random/sfmt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "random/refill_form.h"
#include "random/testing/scripted_words.h"

namespace enhance {
namespace {

using testing::zeroedGenerator;

// Words are drawn in order, so element i holds output i + 1.
std::vector<uint32_t> outputs(RandomGenerator& g, int count) {
  std::vector<uint32_t> words(count);
  for (uint32_t& w : words) w = nextUint32(g);
  return words;
}

// Independently computed outputs, counted from 1.
struct KnownOutput {
  int position;
  uint32_t value;
};

// Positions 620 to 630 straddle the first refill, covering the last words of the first block and
// the first words of the second.
constexpr KnownOutput kSeed1234[] = {
    {1, 3440181298u},   {2, 1564997079u},   {3, 1510669302u},   {4, 2930277156u},
    {5, 1452439940u},   {6, 3796268453u},   {7, 423124208u},    {8, 2143818589u},
    {9, 3827219408u},   {10, 2987036003u},  {620, 3835077093u}, {621, 727244906u},
    {622, 4255738067u}, {623, 1214133513u}, {624, 2570786021u}, {625, 3899704621u},
    {626, 1633861986u}, {627, 1636979509u}, {628, 1438500431u}, {629, 58463278u},
    {630, 2823485629u},
};

constexpr uint32_t kArrayKeys[] = {0x1234, 0x5678, 0x9abc, 0xdef0};
constexpr uint32_t kArrayFirstTen[] = {2920711183u, 3885745737u, 3501893680u, 856470934u,
                                       1421864068u, 277361036u,  1518638004u, 2328404353u,
                                       3355513634u, 64329189u};

TEST(Sfmt, IntegerSeedGivesKnownAnswersAcrossTheFirstRefill) {
  auto g = zeroedGenerator();
  seedWithInteger(*g, 1234);
  // 630 outputs reach the highest position in kSeed1234, and position - 1 turns the count from 1
  // into an index.
  const std::vector<uint32_t> words = outputs(*g, 630);
  for (const KnownOutput& known : kSeed1234)
    EXPECT_EQ(words[known.position - 1], known.value) << "output " << known.position;
}

TEST(Sfmt, ArraySeedGivesKnownAnswers) {
  auto g = zeroedGenerator();
  seedWithArray(*g, kArrayKeys, 4);
  const std::vector<uint32_t> words = outputs(*g, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(words[i], kArrayFirstTen[i]) << "output " << i + 1;
}

TEST(Sfmt, RecordsSeededAlikeGiveTheSameStream) {
  auto a = zeroedGenerator();
  auto b = zeroedGenerator();
  seedWithInteger(*a, 987654321);
  seedWithInteger(*b, 987654321);
  EXPECT_EQ(outputs(*a, 3000), outputs(*b, 3000));
  // Reseeding restarts the stream.
  seedWithInteger(*a, 987654321);
  auto c = zeroedGenerator();
  seedWithInteger(*c, 987654321);
  EXPECT_EQ(outputs(*a, 700), outputs(*c, 700));
}

TEST(Sfmt, SeedZeroIsCertifiedByFlippingBitZeroOfTheFirstWord) {
  auto g = zeroedGenerator();
  seedWithInteger(*g, 0);
  // Seed 0 leaves state[0] = 0; the parity of (state[0] & 1) ^ (state[3] & 0x13c9e684) decides.
  uint32_t expectedState[4];
  // Only state[3] enters the parity check, so only the first four words of the seeding recurrence
  // are rebuilt, starting from seed 0.
  expectedState[0] = 0;
  for (uint32_t i = 1; i < 4; ++i) {
    const uint32_t prev = expectedState[i - 1];
    expectedState[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
  }
  const int parity = __builtin_parity((expectedState[0] & 1u) ^ (expectedState[3] & 0x13c9e684u));
  // Odd parity means the state already counts as certified and bit zero stays 0. Even parity means
  // certification flips it to 1.
  EXPECT_EQ(g->state[0], parity ? 0u : 1u);
  // Zero words left means the next call refills, so none of the seeded words are handed out
  // directly.
  EXPECT_EQ(testing::wordsLeftInBlock(*g), 0);
  // The certified state has odd parity, so the stream is not stuck.
  const int certified = __builtin_parity((g->state[0] & 1u) ^ (g->state[3] & 0x13c9e684u));
  EXPECT_EQ(certified, 1);
  const std::vector<uint32_t> words = outputs(*g, 1248);
  int zeros = 0;
  for (uint32_t w : words) zeros += (w == 0);
  // A stuck stream would put out runs of zeros. Fewer than 3 zeros across 1248 words, two whole
  // blocks, rules that out.
  EXPECT_LT(zeros, 3);
}

TEST(Sfmt, SeedingResetsIndexAndCaches) {
  auto g = zeroedGenerator();
  // The caches are set to nonzero values first, so the checks show that seeding cleared them.
  g->boundCache = 7;
  g->hasSpareNormal = 1;
  seedWithInteger(*g, 5);
  EXPECT_EQ(testing::wordsLeftInBlock(*g), 0);
  EXPECT_EQ(g->boundCache, 0);
  EXPECT_EQ(g->hasSpareNormal, 0u);
  g->boundCache = 7;
  g->hasSpareNormal = 1;
  seedWithArray(*g, kArrayKeys, 4);
  EXPECT_EQ(g->boundCache, 0);
  EXPECT_EQ(g->hasSpareNormal, 0u);
}

TEST(Sfmt, RefillHappensOnTheCallAfterTheLastWordOfABlock) {
  auto g = zeroedGenerator();
  seedWithInteger(*g, 1234);
  outputs(*g, 624);
  EXPECT_EQ(testing::wordsLeftInBlock(*g), 0);  // the 624th output did not refill
  // 3899704621 is output 625 in kSeed1234, and after it 623 words of the new block remain.
  EXPECT_EQ(nextUint32(*g), 3899704621u);
  EXPECT_EQ(testing::wordsLeftInBlock(*g), 623);
}

// The rare path of nextUint32 hands out the new block's first word itself and leaves the record
// where the next call takes the second; it once left a position that read as "never seeded", so
// that the word after it came from a fresh seeding.
TEST(Sfmt, FirstWordOfNextBlockKeepsTheStream) {
  auto g = zeroedGenerator();
  auto reference = zeroedGenerator();
  seedWithInteger(*g, 42);
  seedWithInteger(*reference, 42);
  // Called on a freshly seeded record, which reads as being at the end of a block, it must return
  // the same word as a first nextUint32 call. It must also leave g in step for the next 1000
  // words.
  EXPECT_EQ(internal::firstWordOfNextBlock(*g), nextUint32(*reference));
  EXPECT_EQ(outputs(*g, 1000), outputs(*reference, 1000));
}

TEST(Sfmt, NeverSeededGlobalGeneratorActsAsSeededWithOne) {
  // Zeroing makes theGenerator read as never seeded. Drawing 700 words carries the comparison with
  // the seed-1 stream past the first refill.
  std::memset(&theGenerator, 0, sizeof theGenerator);
  const std::vector<uint32_t> unseeded = outputs(theGenerator, 700);
  auto reference = zeroedGenerator();
  seedWithInteger(*reference, 1);
  EXPECT_EQ(unseeded, outputs(*reference, 700));
}

TEST(Sfmt, NeverSeededRecordsTakeSeedsFromTheCountingDownCounter) {
  const uint32_t saved = autoSeedCounter;
  // Starting the counter at its maximum shows the seed is taken before the counter moves down. The
  // first record gets 0xFFFFFFFF, the second 0xFFFFFFFE, and the counter ends at 0xFFFFFFFD.
  autoSeedCounter = 0xFFFFFFFFu;
  auto first = zeroedGenerator();
  auto second = zeroedGenerator();
  const std::vector<uint32_t> firstWords = outputs(*first, 5);
  const std::vector<uint32_t> secondWords = outputs(*second, 5);
  EXPECT_EQ(autoSeedCounter.load(), 0xFFFFFFFDu);

  auto reference = zeroedGenerator();
  seedWithInteger(*reference, 0xFFFFFFFFu);
  EXPECT_EQ(firstWords, outputs(*reference, 5));
  seedWithInteger(*reference, 0xFFFFFFFEu);
  EXPECT_EQ(secondWords, outputs(*reference, 5));
  autoSeedCounter = saved;
}

// Threads whose records seed themselves at once take distinct seeds, the same ones one thread
// would: each first word is that of a record seeded explicitly with one of them.
TEST(Sfmt, NeverSeededRecordsOnManyThreadsTakeDistinctSeeds) {
  constexpr int kThreads = 4;
  constexpr int kRecordsPerThread = 64;
  constexpr uint32_t kFirstSeed = 5000;
  const uint32_t saved = autoSeedCounter;
  autoSeedCounter = kFirstSeed;
  std::vector<std::vector<uint32_t>> firstWords(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread writes only to its own vector, so the pushes need no locking. Each temporary
    // record seeds itself on its single draw and is destroyed at the end of that statement.
    threads.emplace_back([&words = firstWords[t]] {
      for (int i = 0; i < kRecordsPerThread; ++i) words.push_back(nextUint32(*zeroedGenerator()));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<uint32_t> seen;
  for (const std::vector<uint32_t>& words : firstWords)
    seen.insert(seen.end(), words.begin(), words.end());

  std::vector<uint32_t> expected;
  auto reference = zeroedGenerator();
  // 4 threads times 64 records take seeds 5000 down to 4745, and the expected first words come
  // from seeding with those values explicitly.
  for (uint32_t k = 0; k < kThreads * kRecordsPerThread; ++k) {
    seedWithInteger(*reference, kFirstSeed - k);
    expected.push_back(nextUint32(*reference));
  }
  // Sorting makes the comparison ignore which thread took which seed. The counter check after it
  // confirms exactly 256 seeds were taken.
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(autoSeedCounter.load(), kFirstSeed - kThreads * kRecordsPerThread);
  autoSeedCounter = saved;
}

TEST(Sfmt, Real53IsTheTopBitsOfTwoWordsLowWordFirst) {
  auto g = zeroedGenerator();
  auto words = zeroedGenerator();
  seedWithInteger(*g, 42);
  seedWithInteger(*words, 42);
  for (int i = 0; i < 1000; ++i) {
    const uint64_t x = nextUint32(*words);
    const uint64_t y = nextUint32(*words);
    // The first word drawn is the low half and the second is the high half. Shifting right by 11
    // keeps the top 53 bits, and dividing by 2^53 gives a value in [0, 1).
    const double expected = static_cast<double>(((y << 32) | x) >> 11) / 9007199254740992.0;
    ASSERT_EQ(nextReal53(*g), expected) << "draw " << i;
  }
}

TEST(Sfmt, Real53EndsOfTheRange) {
  auto g = zeroedGenerator();
  seedWithInteger(*g, 1);
  // The largest and the smallest possible draws.
  testing::scriptWords(*g, {0xFFFFFFFFu, 0xFFFFFFFFu, 2047, 0, 2048, 0});
  EXPECT_EQ(nextReal53(*g), 1.0 - 0x1p-53);
  EXPECT_EQ(nextReal53(*g), 0.0);
  EXPECT_EQ(nextReal53(*g), 0x1p-53);
}

TEST(Sfmt, EveryRefillPathGivesTheSameWords) {
  // The active refill form is global, so it is saved here and restored with forceForm at the end.
  const RefillForm saved = activeForm<RefillForm>();
  std::vector<std::vector<uint32_t>> streams;
  for (RefillForm path : kAllRefillForms) {
    // A form the build or CPU lacks is reported and skipped, not failed.
    if (!forceForm(path)) {
      std::printf("[   NOTE   ] refill path %s: not run, this build or CPU lacks it\n",
                  formName(path));
      continue;
    }
    std::vector<uint32_t> stream;
    for (uint32_t seed : {0u, 1u, 1234u, 0xFFFFFFFFu}) {
      auto g = zeroedGenerator();
      seedWithInteger(*g, seed);
      // Five blocks per seed take each form through several refills. Seed 0 is the one from the
      // certification test, and 0xFFFFFFFF is the largest seed.
      const std::vector<uint32_t> words = outputs(*g, 5 * kStateWords);
      stream.insert(stream.end(), words.begin(), words.end());
    }
    auto g = zeroedGenerator();
    seedWithArray(*g, kArrayKeys, 4);
    const std::vector<uint32_t> words = outputs(*g, 10);
    EXPECT_EQ(words, std::vector<uint32_t>(std::begin(kArrayFirstTen), std::end(kArrayFirstTen)))
        << formName(path);
    streams.push_back(stream);
    if (streams.size() > 1) {
      // Comparing each new stream with the first makes every supported form agree without storing
      // an answer for each form.
      EXPECT_EQ(streams.front(), streams.back()) << formName(path);
    }
  }
  forceForm(saved);
}

}  // namespace
}  // namespace enhance
