// The trial loop against a plain per-attempt loop written straight from the rules table: over
// thousands of random parameter sets, every set must end alike (reached or not, attempts, coke,
// pieces) and leave both generators at the same place in the stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "random/sfmt.h"
#include "simulator/consumption_tally.h"
#include "simulator/engine.h"
#include "simulator/machine_rules.h"

namespace enhance {
namespace {

struct SetResult {
  bool reachedTarget;
  int32_t attempts;
  int32_t coke;
  int32_t pieces;
  bool operator==(const SetResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SetResult& r) {
  return out << "{reached " << r.reachedTarget << ", attempts " << r.attempts << ", coke " << r.coke
             << ", pieces " << r.pieces << "}";
}

SetResult plainSet(RandomGenerator& g, const SimulationParameters& p) {
  SetResult result{false, 0, 0, 1};
  int32_t level = p.initialLevel;
  while (result.attempts < p.attemptsPerSet) {
    const LevelRule& rule = kLevelRules[level];
    ++result.attempts;
    result.coke += rule.cokePerAttempt;
    if (nextReal53(g) < rule.successChance) {
      if (++level == p.targetLevel) {
        result.reachedTarget = true;
        break;
      }
    } else {
      result.pieces += rule.failureLosesPiece;
      level = rule.levelAfterFailure;
    }
  }
  return result;
}

SetResult engineSet(RandomGenerator& g, const SimulationParameters& p, LevelTrace& trace) {
  const SetOutcome outcome = runSet(g, p, trace);
  return {outcome.reachedTarget, outcome.attempts, cokeForSet(trace, outcome.attempts),
          equipmentForSet(trace, outcome.attempts)};
}

// Moves both generators by the same number of words, so that sets start at every position in
// a block: odd ones make the first draw straddle two blocks, and "all attempts left" makes a set
// that uses them all end exactly at the block's end.
void burnWords(RandomGenerator& a, RandomGenerator& b, int32_t words) {
  for (int32_t i = 0; i < words; ++i) {
    nextUint32(a);
    nextUint32(b);
  }
}

TEST(EngineDifferential, TrialLoopMatchesThePlainLoopSetForSet) {
  std::mt19937 choose(20261213);
  auto fast = std::make_unique<RandomGenerator>();
  auto plain = std::make_unique<RandomGenerator>();
  auto trace = std::make_unique<LevelTrace>();
  const auto uniformInt = [&](int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(choose);
  };
  int64_t sets = 0;
  int64_t reached = 0;
  int64_t atBlockEnd = 0;
  for (int round = 0; round < 3000; ++round) {
    SimulationParameters p{};
    p.initialLevel = uniformInt(0, 15);
    // Targets at, below and above the start; +16 from +15 starts.
    p.targetLevel = round % 4 == 0 ? uniformInt(1, p.initialLevel + 1) : uniformInt(1, 16);
    // Mostly short sets (one attempt, a few, around one block), some up to the limit.
    const int32_t attemptChoices[] = {1,
                                      2,
                                      3,
                                      uniformInt(1, 20),
                                      uniformInt(1, 400),
                                      uniformInt(300, 330),
                                      uniformInt(1, kMaxAttemptsPerSet)};
    p.attemptsPerSet = attemptChoices[uniformInt(0, 6)];
    const uint32_t seed = choose();
    seedWithInteger(*fast, seed);
    seedWithInteger(*plain, seed);
    for (int set = 0; set < 8; ++set) {
      const int32_t wordsLeft = 2 * blockDraws(*fast).count + (blockDraws(*fast).count == 0);
      switch (uniformInt(0, 3)) {
        case 0:
          break;
        case 1:
          burnWords(*fast, *plain, uniformInt(0, 3));
          break;
        case 2:
          // Exactly the set's attempts left in the block.
          if (2 * p.attemptsPerSet <= wordsLeft) {
            burnWords(*fast, *plain, wordsLeft - 2 * p.attemptsPerSet);
            ++atBlockEnd;
          }
          break;
        case 3:
          burnWords(*fast, *plain, uniformInt(0, 623));
          break;
      }
      const SetResult expected = plainSet(*plain, p);
      const SetResult actual = engineSet(*fast, p, *trace);
      ASSERT_EQ(actual, expected) << "+" << p.initialLevel << " to +" << p.targetLevel << " in "
                                  << p.attemptsPerSet << ", seed " << seed << ", set " << set;
      ASSERT_EQ(nextUint32(*fast), nextUint32(*plain)) << "the streams parted";
      ++sets;
      reached += expected.reachedTarget;
    }
  }
  // The random choices above must have covered both outcomes and the block's end.
  EXPECT_GT(reached, sets / 10);
  EXPECT_LT(reached, sets * 9 / 10);
  EXPECT_GT(atBlockEnd, 1000);
}

}  // namespace
}  // namespace enhance
