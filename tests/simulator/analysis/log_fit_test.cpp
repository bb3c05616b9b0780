// A player's log against the odds: the exact tests against figures worked out apart from Boost,
// and logs drawn from the odds (and from worse ones) with a fixed seed.
#include "simulator/analysis/log_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "simulator/log_file/player_log.h"
#include "simulator/rules/machine.h"

namespace enhance {
namespace {

TEST(LogFit, BinomialTestAgainstExactSums) {
  // Each p-value is the sum of C(n,k) p^k (1-p)^(n-k) over the k no likelier than the one seen,
  // worked out with Python's fractions (the chance as the exact decimal), printed as a float.
  const struct {
    int64_t successes, attempts;
    double chance;
    double p;
  } cases[] = {
      // Even odds: 7 is exactly as likely as 3, so ties on the far side count (11/32).
      {3, 10, 0.5, 0.34375},
      // Below the mean: k <= 2 and k >= 4 (183293017/250000000).
      {2, 10, 0.3, 0.733172068},
      // Above the mean.
      {9, 12, 0.537, 0.15919493626938558},
      {17, 20, 0.898, 0.45077721581977487},
      // Nothing on the far side is as unlikely: 0.19^7 alone.
      {0, 7, 0.81, 8.93871739e-06},
      {30, 40, 0.414, 3.065967266779528e-05},
      {1, 50, 0.101, 0.058351471504682506},
      // Every attempt at a near-sure level: no outcome is likelier.
      {4, 4, 0.997, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + " of " + std::to_string(c.attempts));
    EXPECT_NEAR(binomialTwoSidedP(c.successes, c.attempts, c.chance), c.p, c.p * 1e-9);
  }
  // The one outcome a sure or an impossible success allows.
  EXPECT_EQ(binomialTwoSidedP(5, 5, 1.0), 1.0);
  EXPECT_EQ(binomialTwoSidedP(0, 5, 0.0), 1.0);
  // On the mean: every outcome counts.
  EXPECT_EQ(binomialTwoSidedP(450000, 1000000, 0.45), 1.0);
}

// P(X >= x) and P(X <= x) for X ~ Binomial(n, p), summed term by term.
long double upperTail(int64_t x, int64_t n, long double p) {
  long double sum = 0;
  for (int64_t k = x; k <= n; ++k)
    sum += std::exp(std::lgamma(static_cast<long double>(n + 1)) -
                    std::lgamma(static_cast<long double>(k + 1)) -
                    std::lgamma(static_cast<long double>(n - k + 1)) +
                    static_cast<long double>(k) * std::log(p) +
                    static_cast<long double>(n - k) * std::log1p(-p));
  return sum;
}

TEST(LogFit, ClopperPearsonEndsSolveTheirTails) {
  double low = -1, high = -1;
  // No success, or all: the open end solves (1 - high)^n = 0.025, low^n = 0.025.
  clopperPearson95(0, 10, low, high);
  EXPECT_EQ(low, 0.0);
  EXPECT_NEAR(high, 1 - std::pow(0.025, 0.1), 1e-13);
  clopperPearson95(10, 10, low, high);
  EXPECT_NEAR(low, std::pow(0.025, 0.1), 1e-13);
  EXPECT_EQ(high, 1.0);
  // R's binom.test(5, 10) prints 0.1870860 0.8129140.
  clopperPearson95(5, 10, low, high);
  EXPECT_NEAR(low, 0.1870860, 5e-8);
  EXPECT_NEAR(high, 0.8129140, 5e-8);
  // Elsewhere each end is where the far tail holds 2.5%: P(X >= x | low) = P(X <= x | high).
  const struct {
    int64_t successes, attempts;
  } cases[] = {{3, 20}, {17, 40}, {1, 1000}, {999, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + " of " + std::to_string(c.attempts));
    clopperPearson95(c.successes, c.attempts, low, high);
    ASSERT_LT(low, high);
    EXPECT_NEAR(static_cast<double>(upperTail(c.successes, c.attempts, low)), 0.025, 1e-10);
    EXPECT_NEAR(static_cast<double>(1 - upperTail(c.successes + 1, c.attempts, high)), 0.025,
                1e-10);
  }
}

// Counts on the built-in machine, each level's at its chance, the levels given in order.
LogCounts countsAt(std::initializer_list<std::array<int64_t, 3>> rows) {
  LogCounts counts{};
  counts.given = true;
  for (const auto& [level, attempts, successes] : rows)
    counts.groups[counts.groupCount++] = {static_cast<int32_t>(level),
                                          kDesignMachine.levels[level].successChance, attempts,
                                          successes};
  return counts;
}

TEST(LogFit, GTestOverTheLevelsThatCanGoEitherWay) {
  // G = 2 sum O ln(O/E) and the chi-square tail in closed form (exp(-G/2) for 2 degrees,
  // exp(-G/2)(1 + G/2) for 4), from Python's math: +8 (0.537) 4 of 10, +10 (0.339) 3 of 20, then
  // also +7 (0.621) 20 of 30 and +5 (0.81) 8 of 8. +0's sure successes take no part.
  const LogFit two = logFit(countsAt({{0, 5, 5}, {8, 10, 4}, {10, 20, 3}}));
  EXPECT_NEAR(two.g, 4.412379282157694, 1e-12);
  EXPECT_EQ(two.df, 2);
  EXPECT_NEAR(two.pValue, 0.11011944473549257, 1e-13);
  const LogFit four = logFit(
      countsAt({{0, 5, 5}, {5, 8, 8}, {7, 30, 20}, {8, 10, 4}, {10, 20, 3}}));
  EXPECT_NEAR(four.g, 8.054415045459915, 1e-12);
  EXPECT_EQ(four.df, 4);
  EXPECT_NEAR(four.pValue, 0.08960511646331584, 1e-13);
  // The levels in order, each with its own figures.
  ASSERT_EQ(four.levelCount, 5);
  EXPECT_EQ(four.attempts, 73);
  const LevelFit& sure = four.levels[0];
  EXPECT_EQ(sure.level, 0);
  EXPECT_EQ(sure.published, 1.0);
  EXPECT_EQ(sure.pValue, 1.0);
  EXPECT_NEAR(sure.low, std::pow(0.025, 0.2), 1e-13);
  const LevelFit& eight = four.levels[3];
  EXPECT_EQ(eight.level, 8);
  EXPECT_EQ(eight.attempts, 10);
  EXPECT_EQ(eight.successes, 4);
  EXPECT_EQ(eight.published, 0.537);
  EXPECT_NEAR(eight.pValue, binomialTwoSidedP(4, 10, 0.537), 0.0);
  // Only sure levels: nothing to test.
  const LogFit none = logFit(countsAt({{0, 5, 5}, {16, 2, 0}}));
  EXPECT_EQ(none.df, 0);
  EXPECT_TRUE(std::isnan(none.g));
  EXPECT_TRUE(std::isnan(none.pValue));
  EXPECT_FALSE(logFit(LogCounts{}).given);
}

// A player climbing the built-in machine from +0 towards +12 and starting over there, `count`
// attempts in all, with every chance from +8 up multiplied by `worseFrom8`: the log as its CSV.
std::string playedLog(uint64_t seed, int64_t count, double worseFrom8) {
  std::string log = "level,result\n";
  int32_t level = 0;
  for (int64_t i = 0; i < count; ++i) {
    // SplitMix64, then 53 bits: a uniform draw from [0, 1).
    seed += 0x9E3779B97F4A7C15u;
    uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    const double u = static_cast<double>(z >> 11) * 0x1.0p-53;
    const LevelRule& rule = kDesignMachine.levels[level];
    const double chance = rule.successChance * (level >= 8 ? worseFrom8 : 1.0);
    const bool success = u < chance;
    log += std::to_string(level) + (success                  ? ",success\n"
                                    : rule.failureLosesPiece ? ",destroyed\n"
                                                             : ",failure\n");
    level = success ? (level + 1 == 12 ? 0 : level + 1) : rule.levelAfterFailure;
  }
  return log;
}

LogFit fitOf(const std::string& log) {
  LogCounts counts{};
  std::string message;
  EXPECT_EQ(readLogText(log.data(), log.size(), "played.csv", kDesignMachine, TextEncoding::Utf8,
                        counts, message),
            LogStatus::Read)
      << message;
  return logFit(counts);
}

TEST(LogFit, ALogPlayedAtTheOddsFitsAndOneFortyPercentWorseDoesNot) {
  // 5000 attempts reach +0..+11 (the seed is fixed: the outcome is too). At 5% a fair log is
  // refused one time in twenty; this seed's is not.
  const LogFit fair = fitOf(playedLog(20261214, 5000, 1.0));
  EXPECT_EQ(fair.levelCount, 12);
  EXPECT_EQ(fair.df, 9);  // +0..+2 are sure
  EXPECT_GE(fair.pValue, kLogSignificance);
  // Chances 40% lower from +8 up: the test and those levels tell it plainly.
  const LogFit worse = fitOf(playedLog(20261214, 5000, 0.6));
  EXPECT_LT(worse.pValue, 1e-6);
  for (int32_t i = 0; i < worse.levelCount; ++i) {
    if (worse.levels[i].level == 8 || worse.levels[i].level == 9) {
      EXPECT_LT(worse.levels[i].pValue, kLogSignificance) << worse.levels[i].level;
    }
  }
}

}  // namespace
}  // namespace enhance
