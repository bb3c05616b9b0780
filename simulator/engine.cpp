#include "simulator/engine.h"

#include <bit>
#include <cstring>

#include "random/sfmt.h"
#include "simulator/attempt_odds.h"
#include "simulator/success_table.h"

namespace enhance {
namespace {

// The trial loop carries four times the level, so that the level after a failure is one
// shift of a constant by the carried value and a mask: no branch and no memory load on the
// loop's critical path. Field L of the constant, at bit 4L, holds 4 x (the level after failing
// at L): +3 stays, +4 to +6 drop by one, from +7 back to +0 (from +10 the piece is lost and its
// replacement starts at +0). A value's low two bits are zero, so its top bit may share bit
// 4L + 4 with the next field. +16 (64) wraps onto the field of +0, which holds 0 like +16's.
constexpr uint64_t makeFailureFields() {
  uint64_t fields = 0;
  for (uint64_t level = 3; level <= 6; ++level) {
    const uint64_t after = level == 3 ? 3 : level - 1;
    fields |= (4 * after) << (4 * level);
  }
  return fields;
}
inline constexpr uint64_t kFailureFields = makeFailureFields();

inline int32_t quadAfterFailure(int32_t quad) {
  return static_cast<int32_t>((kFailureFields >> (quad & 63)) & 0x1C);
}

inline int32_t levelAfterFailure(int32_t level) {
  return quadAfterFailure(4 * level) / 4;
}

// 4 x the level after an attempt at quad / 4 that succeeds at the first quadsSucceeded / 4
// levels. The outcome is random, and compilers turn a plain ?: on it into a branch that
// mispredicts on about every other attempt: this is a compare and a conditional move.
inline int32_t quadAfterAttempt(int32_t quad, int32_t quadsSucceeded) {
  int32_t next = quadAfterFailure(quad);
#if defined(__x86_64__) && defined(__GNUC__)
  __asm__("cmpl %[succeeded], %[quad]\n\tcmovl %[up], %[next]"
          : [next] "+r"(next)
          : [quad] "r"(quad), [succeeded] "r"(quadsSucceeded), [up] "r"(quad + 4)
          : "cc");
#else
  const int32_t success = quad < quadsSucceeded;
  next ^= ((quad + 4) ^ next) & -success;
#endif
  return next;
}

// The draw's two words, y:x, as one 64-bit number.
inline uint64_t wordPair(const uint32_t* words) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t pair;
    std::memcpy(&pair, words, sizeof pair);
    return pair;
  } else {
    return (uint64_t{words[1]} << 32) | words[0];
  }
}

}  // namespace

void resetPassResults(PassResults& results) {
  results.successfulSets = 0.0;
  std::memset(results.trace.levels, 0, sizeof results.trace.levels);
  resetCokeTally(results.coke);
  resetEquipmentTally(results.equipment);
}

int32_t applyAttempt(int32_t level) {
  const double u = nextReal53(theGenerator);
  if (level < kTableLevels && u < SuccessTable[level]) return level + 1;
  return levelAfterFailure(level);
}

// The hot loop. Draws are read straight from the generator's block, the same words in the same
// order as nextReal53 would hand out; only a draw that needs a refill (or a first seeding, or
// straddles two blocks) goes through applyAttempt. The level is the loop's only carried
// dependency: what a draw succeeds at is found without it.
SetOutcome runSet(const SimulationParameters& parameters, LevelTrace& trace) {
  RandomGenerator& g = theGenerator;
  int32_t* levels = trace.levels;
  const int32_t target = parameters.targetLevel;
  const int32_t limit = parameters.attemptsPerSet;
  int32_t level = parameters.initialLevel;
  levels[0] = level;
  int32_t n = 0;
  while (n < limit) {
    const int32_t drawsInBlock = (kStateWords - g.index) / 2;
    if (g.index == 0 || drawsInBlock == 0) {
      level = applyAttempt(level);
      levels[++n] = level;
    } else {
      const int32_t count = limit - n < drawsInBlock ? limit - n : drawsInBlock;
      const uint32_t* words = g.state + g.index;
      int32_t* next = levels + n + 1;
      const int32_t targetQuad = 4 * target;
      int32_t quad = 4 * level;
      int32_t i = 0;
      while (i < count) {
        const uint64_t m = wordPair(words + 2 * i) >> 11;  // the top 53 bits of y:x
        quad = quadAfterAttempt(quad, quadsSucceededBy(m));
        next[i++] = quad >> 2;
        if (quad == targetQuad) [[unlikely]]
          break;
      }
      level = quad >> 2;
      n += i;
      g.index += 2 * i;
    }
    // Only a success landing on the target counts; a failure can land there too (+4 fails to +3).
    if (level == target && levels[n] > levels[n - 1]) return {true, n};
  }
  return {false, n};
}

void runSimulation(const SimulationParameters& parameters, PassResults& results,
                   const PassObserver* observer) {
  int64_t attemptsSinceTick = 0;
  for (double set = 1.0; set <= parameters.repetitions; set += 1.0) {
    const SetOutcome outcome = runSet(parameters, results.trace);
    if (outcome.reachedTarget) {
      results.successfulSets += 1.0;
      if (parameters.countCoke == 1) tallyCoke(results.coke, results.trace, outcome.attempts);
      if (parameters.countEquipment == 1)
        tallyEquipment(results.equipment, results.trace, outcome.attempts);
    }
    if (observer && (attemptsSinceTick += outcome.attempts) >= observer->attemptsPerTick) {
      attemptsSinceTick = 0;
      if (!observer->onTick(observer->context, set)) return;
    }
  }
}

}  // namespace enhance
