#include "simulator/engine/run_set.h"

#include "random/cpu_target.h"
#include "simulator/engine/internal/fourfold_rules.h"
#include "simulator/rules/machine_rules.h"

namespace enhance {
namespace {

// The fourfold level after an attempt at fourfoldLevel / 4 that succeeds at the first
// fourfoldSucceeded / 4 levels. The outcome is random, and compilers turn a plain ?: on it into
// a branch that mispredicts on about every other attempt: this is a compare and a conditional
// move.
inline int32_t fourfoldLevelAfterAttempt(int32_t fourfoldLevel, int32_t fourfoldSucceeded) {
  int32_t next = fourfoldLevelAfterFailure(fourfoldLevel);
#if defined(ENHANCE_X86_64_FORMS)
  __asm__(
      "cmpl %[succeeded], %[level]\n\tcmovl %[up], %[next]"
      : [next] "+r"(next)
      : [level] "r"(fourfoldLevel), [succeeded] "r"(fourfoldSucceeded), [up] "r"(fourfoldLevel + 4)
      : "cc");
#else
  const int32_t success = fourfoldLevel < fourfoldSucceeded;
  next ^= ((fourfoldLevel + 4) ^ next) & -success;
#endif
  return next;
}

}  // namespace

int32_t applyAttempt(RandomGenerator& g, int32_t level) {
  const double u = nextReal53(g);
  if (u < kLevelRules[level].successChance) return level + 1;
  return kLevelRules[level].levelAfterFailure;
}

// The hot loop. Draws are taken a block at a time, in the order nextBits53 hands them out; only
// a draw that needs a refill (or a first seeding, or straddles two blocks) is taken alone. The
// level is the loop's only carried dependency: what a draw succeeds at is found without it.
SetOutcome runSet(RandomGenerator& g, const SimulationParameters& parameters, LevelTrace& trace) {
  int32_t* levels = trace.levels;
  const int32_t fourfoldTarget = 4 * parameters.targetLevel;
  const int32_t limit = parameters.attemptsPerSet;
  int32_t fourfoldLevel = 4 * parameters.initialLevel;
  levels[0] = parameters.initialLevel;
  int32_t n = 0;
  while (n < limit) {
    const BlockDraws block = blockDraws(g);
    if (block.count == 0) {
      const int32_t succeeded = fourfoldLevelsSucceededBy(nextBits53(g));
      fourfoldLevel = fourfoldLevelAfterAttempt(fourfoldLevel, succeeded);
      levels[++n] = fourfoldLevel >> 2;
    } else {
      const int32_t count = limit - n < block.count ? limit - n : block.count;
      int32_t* next = levels + n + 1;
      int32_t i = 0;
      while (i < count) {
        const int32_t succeeded = fourfoldLevelsSucceededBy(drawBits53(block.words + 2 * i));
        fourfoldLevel = fourfoldLevelAfterAttempt(fourfoldLevel, succeeded);
        next[i++] = fourfoldLevel >> 2;
        if (fourfoldLevel == fourfoldTarget) [[unlikely]]
          break;
      }
      n += i;
      takeBlockDraws(g, i);
    }
    // Only a success landing on the target counts; a failure can land there too (+4 fails to +3).
    if (fourfoldLevel == fourfoldTarget && levels[n] > levels[n - 1]) return {true, n};
  }
  return {false, n};
}

}  // namespace enhance
