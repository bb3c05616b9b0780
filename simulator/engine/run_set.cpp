#include "simulator/engine/run_set.h"

#include "random/cpu_target.h"

namespace enhance {
namespace {

// The next fourfold level when the attempt at fourfoldLevel / 4 succeeds (to fourfoldLevel + 4)
// or fails (to fourfoldFailed). The outcome is random, and compilers turn a plain ?: on it into
// a branch that mispredicts on about every other attempt: this is a compare and a conditional
// move.
inline int32_t pickFourfold(bool success, int32_t fourfoldLevel, int32_t fourfoldFailed) {
  int32_t next = fourfoldFailed;
#if defined(ENHANCE_X86_64_FORMS)
  __asm__("testb %[success], %[success]\n\tcmovnz %[up], %[next]"
          : [next] "+r"(next)
          : [success] "q"(success), [up] "r"(fourfoldLevel + 4)
          : "cc");
#else
  next ^= ((fourfoldLevel + 4) ^ next) & -static_cast<int32_t>(success);
#endif
  return next;
}

// The machines whose chances never rise and whose levels after failure pack in one constant:
// what a draw succeeds at is found off the critical path, the level after failure by a shift.
struct PackedStep {
  static int32_t next(const FourfoldRules& rules, int32_t fourfoldLevel, uint64_t m) {
    const int32_t succeeded = fourfoldLevelsSucceededBy(rules, m);
    int32_t next = fourfoldLevelAfterFailure(rules, fourfoldLevel);
#if defined(ENHANCE_X86_64_FORMS)
    __asm__("cmpl %[succeeded], %[level]\n\tcmovl %[up], %[next]"
            : [next] "+r"(next)
            : [level] "r"(fourfoldLevel), [succeeded] "r"(succeeded), [up] "r"(fourfoldLevel + 4)
            : "cc");
    return next;
#else
    return pickFourfold(fourfoldLevel < succeeded, fourfoldLevel, next);
#endif
  }
};

// Any machine: the level's own threshold and level after failure.
struct PlainStep {
  static int32_t next(const FourfoldRules& rules, int32_t fourfoldLevel, uint64_t m) {
    const int32_t level = fourfoldLevel >> 2;
    return pickFourfold(m < rules.thresholds[level], fourfoldLevel,
                        4 * rules.levelAfterFailure[level]);
  }
};

// The hot loop. Draws are taken a block at a time, in the order nextBits53 hands them out; only
// a draw that needs a refill (or a first seeding, or straddles two blocks) is taken alone.
template <class Step>
SetOutcome runSetWith(RandomGenerator& g, const FourfoldRules& rules,
                      const SimulationParameters& parameters, LevelTrace& trace) {
  int32_t* levels = trace.levels;
  const int32_t fourfoldTarget = 4 * parameters.targetLevel;
  const int32_t limit = parameters.attemptsPerSet;
  int32_t fourfoldLevel = 4 * parameters.initialLevel;
  levels[0] = parameters.initialLevel;
  int32_t n = 0;
  while (n < limit) {
    const BlockDraws block = blockDraws(g);
    if (block.count == 0) {
      fourfoldLevel = Step::next(rules, fourfoldLevel, nextBits53(g));
      levels[++n] = fourfoldLevel >> 2;
    } else {
      const int32_t count = limit - n < block.count ? limit - n : block.count;
      int32_t* next = levels + n + 1;
      int32_t i = 0;
      while (i < count) {
        fourfoldLevel = Step::next(rules, fourfoldLevel, drawBits53(block.words + 2 * i));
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

}  // namespace

int32_t applyAttempt(RandomGenerator& g, const Machine& machine, int32_t level) {
  const double u = nextReal53(g);
  if (u < machine.levels[level].successChance) return level + 1;
  return machine.levels[level].levelAfterFailure;
}

SetOutcome runSet(RandomGenerator& g, const FourfoldRules& rules,
                  const SimulationParameters& parameters, LevelTrace& trace) {
  if (rules.chancesNeverRise && rules.failureFieldsFit)
    return runSetWith<PackedStep>(g, rules, parameters, trace);
  return runSetWith<PlainStep>(g, rules, parameters, trace);
}

}  // namespace enhance
