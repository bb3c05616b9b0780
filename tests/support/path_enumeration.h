// The exact figures of a short set by listing every path of attempts with its exact chance:
// an answer key for the analysis that shares nothing with its propagation.
#pragma once

#include <cmath>
#include <cstdint>

#include "simulator/rules/machine_rules.h"
#include "support/big_natural.h"

namespace enhance::testing {

constexpr int kChanceBits = 56;

// A chance as a whole number over 2^56; every chance of the rules table is one.
inline uint64_t chanceNumerator(double chance) {
  const double scaled = std::ldexp(chance, kChanceBits);
  if (scaled != std::floor(scaled)) std::abort();
  return static_cast<uint64_t>(scaled);
}

struct ExactSums {
  // Over all paths, each weighted by its chance times 2^(56 N): the set's end
  BigNatural reached, attemptsTimesChance;
  BigNatural coke, cokeSquared, pieces, piecesSquared;  // of the successful paths
};

class PathEnumeration {
 public:
  PathEnumeration(int32_t target, int32_t attempts) : target_(target), attempts_(attempts) {}

  ExactSums sums(int32_t start) {
    sums_ = {};
    walk(start, 0, BigNatural(1), 0, 1);
    return sums_;
  }

 private:
  void walk(int32_t level, int32_t made, const BigNatural& chance, int64_t coke, int64_t pieces) {
    if (made == attempts_) {
      sums_.attemptsTimesChance += chance * BigNatural(static_cast<uint64_t>(made));
      return;
    }
    const LevelRule& rule = kLevelRules[level];
    const uint64_t success = chanceNumerator(rule.successChance);
    const uint64_t failure = (uint64_t{1} << kChanceBits) - success;
    const int64_t paid = coke + rule.cokePerAttempt;
    if (success != 0) {
      const BigNatural next = chance * BigNatural(success);
      if (level + 1 == target_) {
        // Ended after made + 1 attempts: bring the chance to the common denominator.
        const BigNatural w = next.shiftedLeft(kChanceBits * (attempts_ - made - 1));
        sums_.reached += w;
        sums_.attemptsTimesChance += w * BigNatural(static_cast<uint64_t>(made + 1));
        sums_.coke += w * BigNatural(static_cast<uint64_t>(paid));
        sums_.cokeSquared += w * BigNatural(static_cast<uint64_t>(paid * paid));
        sums_.pieces += w * BigNatural(static_cast<uint64_t>(pieces));
        sums_.piecesSquared += w * BigNatural(static_cast<uint64_t>(pieces * pieces));
      } else {
        walk(level + 1, made + 1, next, paid, pieces);
      }
    }
    if (failure != 0)
      walk(rule.levelAfterFailure, made + 1, chance * BigNatural(failure), paid,
           pieces + (rule.failureLosesPiece ? 1 : 0));
  }

  int32_t target_;
  int32_t attempts_;
  ExactSums sums_;
};

}  // namespace enhance::testing
