// The exact figures against sets worked by hand, against every path listed with its exact
// chance, and against the same chain carried in quadruple precision for long sets.
#include "simulator/analysis/exact_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "simulator/rules/machine_rules.h"
#include "support/path_enumeration.h"

namespace enhance {
namespace {

constexpr double kRelative = 1e-12;

// Within kRelative of the expected value; a spread of exactly 0 must come out as 0.
void expectClose(double actual, double expected, const std::string& what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    return;
  }
  EXPECT_LE(std::fabs(actual - expected), kRelative * std::fabs(expected))
      << what << ": " << actual << " vs " << expected;
}

void expectFigures(const ExactFigures& f, const ExactFigures& e, const std::string& what) {
  expectClose(f.successProbability, e.successProbability, what + " probability");
  expectClose(f.expectedAttempts, e.expectedAttempts, what + " attempts");
  expectClose(f.cokeMean, e.cokeMean, what + " coke mean");
  expectClose(f.cokeSd, e.cokeSd, what + " coke sd");
  expectClose(f.equipmentMean, e.equipmentMean, what + " pieces mean");
  expectClose(f.equipmentSd, e.equipmentSd, what + " pieces sd");
}

std::string describe(int32_t s, int32_t t, int32_t n) {
  char text[64];
  std::snprintf(text, sizeof text, "+%d to +%d in %d", s, t, n);
  return text;
}

TEST(ExactFigures, SetsWorkedByHand) {
  const double nan = std::nan("");
  const double p = kLevelRules[15].successChance;
  struct Case {
    int32_t start, target, attempts;
    ExactFigures expected;
  };
  const Case cases[] = {
      // Every set passes +0, +1, +2 in three attempts: 1 + 2 + 3 coke, one piece.
      {0, 3, 3, {1.0, 3.0, 6.0, 0.0, 1.0, 0.0}},
      {0, 3, 10000, {1.0, 3.0, 6.0, 0.0, 1.0, 0.0}},
      // One attempt too few: no set succeeds, and every set makes all its attempts.
      {0, 3, 2, {0.0, 2.0, nan, nan, nan, nan}},
      {0, 12, 11, {0.0, 11.0, nan, nan, nan, nan}},
      // Four attempts: only the straight climb lands on +4 (a failure at +3 stays there).
      {0, 4, 4, {0.997, 4.0, 10.0, 0.0, 1.0, 0.0}},
      // A start at the target does not count: fail to +4, then climb back (6 + 5 coke).
      {5, 5, 2, {0.19 * 0.898, 2.0, 11.0, 0.0, 1.0, 0.0}},
      // From +15 to +1: straight to +16, fail there, +0 to +1 (17 + 18 + 1 coke, 2 pieces);
      // or fail at +15 and climb from +0 (17 + 1).
      {15,
       1,
       3,
       {1.0, p * 3 + (1 - p) * 2, p * 36 + (1 - p) * 18, 18 * std::sqrt(p * (1 - p)), 2.0, 0.0}},
  };
  for (const Case& c : cases)
    expectFigures(exactFigures(kDesignMachine, c.start, c.target, c.attempts), c.expected,
                  describe(c.start, c.target, c.attempts));
}

TEST(ExactFigures, ClimbThatJustFitsCostsEveryLevelOnce) {
  // 12 attempts from +0 to +12: the one straight path, 1 + ... + 10 + 12 + 13 coke.
  const ExactFigures f = exactFigures(kDesignMachine, 0, 12, 12);
  double chance = 1.0;
  for (int level = 0; level < 12; ++level) chance *= kLevelRules[level].successChance;
  expectFigures(f, {chance, 12.0, 80.0, 0.0, 1.0, 0.0}, "+0 to +12 in 12");
}

// Every path of a short set, summed exactly.
ExactFigures enumerated(int32_t start, int32_t target, int32_t attempts) {
  using testing::BigNatural;
  const testing::ExactSums s = testing::PathEnumeration(target, attempts).sums(start);
  const BigNatural whole = BigNatural(1).shiftedLeft(testing::kChanceBits * attempts);
  const double nan = std::nan("");
  if (s.reached.isZero())
    return {0.0, testing::ratio(s.attemptsTimesChance, whole), nan, nan, nan, nan};
  const auto sd = [&](const BigNatural& sum, const BigNatural& squares) {
    BigNatural spread = squares * s.reached;
    spread -= sum * sum;
    return std::sqrt(testing::ratio(spread, s.reached * s.reached));
  };
  return {testing::ratio(s.reached, whole),    testing::ratio(s.attemptsTimesChance, whole),
          testing::ratio(s.coke, s.reached),   sd(s.coke, s.cokeSquared),
          testing::ratio(s.pieces, s.reached), sd(s.pieces, s.piecesSquared)};
}

TEST(ExactFigures, AgreeWithEveryPathSummedExactly) {
  for (int32_t start : {0, 3, 5, 9, 12, 15})
    for (int32_t target : {4, 5, 8, 10, 11, 13, 16})
      for (int32_t attempts : {1, 7, 12})
        expectFigures(exactFigures(kDesignMachine, start, target, attempts),
                      enumerated(start, target, attempts), describe(start, target, attempts));
}

// The chain carried with raw sums in quadruple precision (113-bit significands), whose
// rounding stays far below the double's.
ExactFigures quadruple(int32_t start, int32_t target, int32_t attempts) {
  using Quad = __float128;
  Quad mass[kLevelCount] = {}, coke[kLevelCount] = {}, coke2[kLevelCount] = {};
  Quad pieces[kLevelCount] = {}, pieces2[kLevelCount] = {};
  mass[start] = 1;
  pieces[start] = 1;
  pieces2[start] = 1;
  Quad reached = 0, attemptsSum = 0, rc = 0, rc2 = 0, rp = 0, rp2 = 0;
  for (int32_t k = 0; k < attempts; ++k) {
    Quad m[kLevelCount] = {}, c[kLevelCount] = {}, c2[kLevelCount] = {};
    Quad q[kLevelCount] = {}, q2[kLevelCount] = {};
    for (int32_t level = 0; level < kLevelCount; ++level) attemptsSum += mass[level];
    for (int32_t level = 0; level < kLevelCount; ++level) {
      const LevelRule& r = kLevelRules[level];
      const Quad price = r.cokePerAttempt;
      // Paying the attempt's price shifts every cost by it.
      const Quad pc = coke[level] + price * mass[level];
      const Quad pc2 = coke2[level] + 2 * price * coke[level] + price * price * mass[level];
      const auto send = [&](Quad chance, int32_t to, int32_t lost, bool ends) {
        const Quad pq = pieces[level] + lost * mass[level];
        const Quad pq2 = pieces2[level] + 2 * lost * pieces[level] + lost * mass[level];
        if (ends) {
          reached += chance * mass[level];
          rc += chance * pc, rc2 += chance * pc2, rp += chance * pq, rp2 += chance * pq2;
          return;
        }
        m[to] += chance * mass[level];
        c[to] += chance * pc, c2[to] += chance * pc2, q[to] += chance * pq, q2[to] += chance * pq2;
      };
      const Quad success = r.successChance;
      if (level < kTopLevel) send(success, level + 1, 0, level + 1 == target);
      send(1 - success, r.levelAfterFailure, r.failureLosesPiece ? 1 : 0, false);
    }
    for (int32_t level = 0; level < kLevelCount; ++level) {
      mass[level] = m[level], coke[level] = c[level], coke2[level] = c2[level];
      pieces[level] = q[level], pieces2[level] = q2[level];
    }
  }
  const auto sd = [&](Quad sum, Quad squares) {
    const Quad spread = (squares * reached - sum * sum) / (reached * reached);
    return spread > 0 ? std::sqrt(static_cast<double>(spread)) : 0.0;
  };
  return {static_cast<double>(reached),      static_cast<double>(attemptsSum),
          static_cast<double>(rc / reached), sd(rc, rc2),
          static_cast<double>(rp / reached), sd(rp, rp2)};
}

TEST(ExactFigures, LongSetsAgreeWithQuadruplePrecision) {
  struct Case {
    int32_t start, target, attempts;
  };
  const Case cases[] = {{0, 16, 10000}, {0, 16, 2500},   {0, 12, 10000}, {0, 4, 10000},
                        {5, 5, 10000},  {15, 10, 10000}, {12, 13, 9999}, {9, 15, 4000}};
  for (const Case& c : cases)
    expectFigures(exactFigures(kDesignMachine, c.start, c.target, c.attempts),
                  quadruple(c.start, c.target, c.attempts),
                  describe(c.start, c.target, c.attempts));
}

}  // namespace
}  // namespace enhance
