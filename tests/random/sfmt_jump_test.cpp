/*
 * Checks the jump-ahead routines against plain stepping: each jumped record is compared field by
 * field with a copy advanced one nextUint32 call at a time. jumpAhead works out its jump on each
 * call, while makeJump prepares a JumpPolynomial once for applyJump to reuse on any record, so
 * both paths are run from the same starting records. Distances too long to step are checked by
 * requiring two consecutive jumps to land where one jump of their sum does. The built-in
 * transition polynomial and the standard chunk jump are compared with values recomputed at test
 * time.
 */
#include "random/sfmt_jump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "random/internal/block_transition.h"
#include "random/testing/scripted_words.h"

namespace enhance {
namespace {

using testing::zeroedGenerator;

// Starts from a zeroed record and copy-assigns into it, so the copy is a separate heap object that
// can advance without moving g.
std::unique_ptr<RandomGenerator> copyOf(const RandomGenerator& g) {
  auto copy = zeroedGenerator();
  *copy = g;
  return copy;
}

// Reference answer for a jump: a copy advanced by exactly `words` calls of nextUint32, refills
// included, with g left as it was. Its cost grows with `words`, so only moderate distances use it.
std::unique_ptr<RandomGenerator> stepped(const RandomGenerator& g, uint64_t words) {
  auto copy = copyOf(g);
  for (uint64_t i = 0; i < words; ++i) nextUint32(*copy);
  return copy;
}

// Equal records hand out equal words for ever; the caches are compared too, as a jump must leave
// them alone.
::testing::AssertionResult sameRecord(const RandomGenerator& actual,
                                      const RandomGenerator& expected) {
  // The index is checked first because two records with equal state words but different positions
  // would hand out different next words.
  if (actual.index != expected.index)
    return ::testing::AssertionFailure()
           << "index " << actual.index << ", expected " << expected.index;
  for (int i = 0; i < kStateWords; ++i) {
    if (actual.state[i] != expected.state[i])
      return ::testing::AssertionFailure() << "state word " << i << " differs";
  }
  if (actual.boundCache != expected.boundCache || actual.scaledBound != expected.scaledBound ||
      actual.boundShift != expected.boundShift ||
      actual.hasSpareNormal != expected.hasSpareNormal ||
      actual.spareNormal != expected.spareNormal)
    return ::testing::AssertionFailure() << "sampler caches differ";
  return ::testing::AssertionSuccess();
}

constexpr uint32_t kArrayKeys[] = {0x1234, 0x5678, 0x9abc, 0xdef0};

// Seeded records after some words were drawn, with sampler caches set: the jump keeps them.
std::vector<std::unique_ptr<RandomGenerator>> startingRecords() {
  std::vector<std::unique_ptr<RandomGenerator>> records;
  // Three seedings times five drawn counts give 15 records. Drawn counts of 0, 1 and 5 sit early
  // in the first block, 624 sits on its last word, and 1000 lies inside the second block.
  for (int seeding = 0; seeding < 3; ++seeding) {
    for (int drawn : {0, 1, 5, 624, 1000}) {
      auto g = zeroedGenerator();
      if (seeding == 0) seedWithInteger(*g, 1234);
      if (seeding == 1) seedWithInteger(*g, 0);
      if (seeding == 2) seedWithArray(*g, kArrayKeys, 4);
      for (int i = 0; i < drawn; ++i) nextUint32(*g);
      // The cache values are nonzero markers, so sameRecord fails if a jump resets or rewrites any
      // of them.
      g->boundCache = 7;
      g->scaledBound = 0x70000000u;
      g->boundShift = 28;
      g->hasSpareNormal = 1;
      g->spareNormal = -0.25;
      records.push_back(std::move(g));
    }
  }
  return records;
}

std::string describe(uint64_t words, size_t record) {
  return "jump of " + std::to_string(words) + " words from starting record " +
         std::to_string(record);
}

TEST(SfmtJump, MatchesPlainSteppingFromAnyPosition) {
  // Within a block, onto and across its last word, whole refills, and far.
  constexpr uint64_t kDistances[] = {
      0, 1, 3, 7, 623, 624, 625, 1247, 1248, 1249, 624 * 5 + 311, 1000000 + 7, 3 * 624 * 1000 + 5};
  const auto records = startingRecords();
  for (uint64_t words : kDistances) {
    // Prepared once per distance and applied to all 15 records, which shows that one prepared jump
    // serves every record.
    const JumpPolynomial prepared = makeJump(words);
    for (size_t r = 0; r < records.size(); ++r) {
      const auto expected = stepped(*records[r], words);
      auto jumped = copyOf(*records[r]);
      jumpAhead(*jumped, words);
      EXPECT_TRUE(sameRecord(*jumped, *expected)) << describe(words, r);
      auto applied = copyOf(*records[r]);
      applyJump(prepared, *applied);
      EXPECT_TRUE(sameRecord(*applied, *expected)) << describe(words, r) << ", prepared";
    }
  }
}

TEST(SfmtJump, PastThePlainLimitMatchesPlainStepping) {
  // Long enough to pass kPlainJumpRefills whole refills, and the extra 300 words end the jump
  // partway through a block.
  const uint64_t words = kPlainJumpRefills * kStateWords + 300;
  auto start = zeroedGenerator();
  seedWithInteger(*start, 20240601);
  for (int i = 0; i < 400; ++i) nextUint32(*start);
  const auto expected = stepped(*start, words);
  jumpAhead(*start, words);
  EXPECT_TRUE(sameRecord(*start, *expected));
}

TEST(SfmtJump, NeverSeededRecordIsSeededAsNextUint32WouldSeedIt) {
  // The test writes both the shared counter and theGenerator, so both are put back at the end for
  // the other tests in the process.
  const uint32_t savedCounter = autoSeedCounter;
  for (uint64_t words : {uint64_t{0}, uint64_t{1}, uint64_t{3 * 624 + 2}}) {
    for (bool prepared : {false, true}) {
      const auto jump = [&](RandomGenerator& g) {
        prepared ? applyJump(makeJump(words), g) : jumpAhead(g, words);
      };
      SCOPED_TRACE("jump of " + std::to_string(words) + (prepared ? " words, prepared" : " words"));

      // theGenerator seeds itself with 1, so it is stepped in place.
      std::memset(&theGenerator, 0, sizeof theGenerator);
      // With zero words no call is made, so the expected record stays all zeros, and the jump must
      // then leave theGenerator unseeded as well.
      for (uint64_t i = 0; i < words; ++i) nextUint32(theGenerator);
      const auto expectedGlobal = copyOf(theGenerator);
      std::memset(&theGenerator, 0, sizeof theGenerator);
      jump(theGenerator);
      EXPECT_TRUE(sameRecord(theGenerator, *expectedGlobal));

      auto record = zeroedGenerator();
      // The counter is set to 77 before both stepping and jumping, so the jump must draw the same
      // seed and move the counter by the same amount. With zero words, stepping draws no seed and
      // the counter must stay at 77.
      autoSeedCounter = 77;
      const auto expected = stepped(*record, words);
      const uint32_t counterAfterStepping = autoSeedCounter;
      autoSeedCounter = 77;
      jump(*record);
      EXPECT_TRUE(sameRecord(*record, *expected));
      EXPECT_EQ(autoSeedCounter.load(), counterAfterStepping);
    }
  }
  autoSeedCounter = savedCounter;
  std::memset(&theGenerator, 0, sizeof theGenerator);
}

TEST(SfmtJump, JumpsAddUp) {
  // Too far to step: a jump and then another must land where their sum does.
  struct Case {
    uint64_t first;
    uint64_t second;
  };
  // Each sum fits in uint64_t; the last case adds up to 2^63 + (2^63 - 1) = 2^64 - 1.
  constexpr Case kCases[] = {
      {uint64_t{1} << 40, uint64_t{1} << 40},
      {(uint64_t{1} << 40) + 17, (uint64_t{1} << 40) + 611},
      {uint64_t{1} << 63, (uint64_t{1} << 63) - 1},
  };
  auto start = zeroedGenerator();
  seedWithInteger(*start, 4357);
  for (int i = 0; i < 100; ++i) nextUint32(*start);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second));
    auto twice = copyOf(*start);
    jumpAhead(*twice, c.first);
    jumpAhead(*twice, c.second);
    auto once = copyOf(*start);
    jumpAhead(*once, c.first + c.second);
    EXPECT_TRUE(sameRecord(*twice, *once));
  }
  // One prepared jump applied twice, as consecutive chunks of a split stream.
  const JumpPolynomial chunk = makeJump(uint64_t{1} << 40);
  auto twice = copyOf(*start);
  applyJump(chunk, *twice);
  applyJump(chunk, *twice);
  auto once = copyOf(*start);
  applyJump(makeJump(uint64_t{1} << 41), *once);
  EXPECT_TRUE(sameRecord(*twice, *once));
}

TEST(SfmtJump, CheckedInConstantsAreWhatBerlekampMasseyFinds) {
  // Only a polynomial of the state's full degree is certain to hold on every state, whatever
  // part of it lies off the long period.
  const internal::Gf2Polynomial found = internal::findTransitionPolynomial();
  // There are 32 bits per state word, so the degree found must equal the state's total bit count.
  EXPECT_EQ(internal::degreeOf(found), 32 * kStateWords);
  EXPECT_EQ(internal::builtInTransitionPolynomial(), found);
  const JumpPolynomial& chunk = standardChunkJump();
  EXPECT_EQ(chunk.words, kStandardChunkWords);
  // kStandardChunkWords / kStateWords counts whole refills, and each refill counts as kStateBlocks
  // transitions, so the chunk must be x raised to that many transitions, reduced modulo the found
  // polynomial.
  EXPECT_EQ(chunk.coefficients,
            internal::xPowerModulo(internal::makeModulus(found),
                                   kStandardChunkWords / kStateWords * kStateBlocks));
}

TEST(SfmtJump, StandardChunkJumpMatchesPlainStepping) {
  auto start = zeroedGenerator();
  seedWithInteger(*start, 31);
  for (int i = 0; i < 100; ++i) nextUint32(*start);
  // Goes beyond the coefficient check by stepping from position 100 and comparing the whole
  // record.
  const auto expected = stepped(*start, kStandardChunkWords);
  applyJump(standardChunkJump(), *start);
  EXPECT_TRUE(sameRecord(*start, *expected));
}

}  // namespace
}  // namespace enhance
