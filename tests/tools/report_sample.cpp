// Writes a sample report for the docs until the command line writes them itself: a real pass for
// the simulated figures, and a plain forward computation over the levels for the exact ones.
// Usage: report_sample START TARGET ATTEMPTS SETS SEED OUTPUT.html
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "random/sfmt.h"
#include "simulator/engine.h"
#include "simulator/html_report.h"

namespace enhance {
namespace {

// The chance of having reached the target within n attempts, n = 1.., until past the 99% point
// (1.3 times it) or `limit` attempts.
std::vector<double> chanceCurve(int32_t start, int32_t target, int64_t limit) {
  std::vector<double> open(kLevelCount, 0.0);
  open[start] = 1.0;
  std::vector<double> curve;
  double reached = 0.0;
  int64_t stopAt = limit;
  for (int64_t n = 1; n <= stopAt; ++n) {
    std::vector<double> next(kLevelCount, 0.0);
    for (int32_t level = 0; level < kLevelCount; ++level) {
      const LevelRule& rule = kLevelRules[level];
      const double success = open[level] * rule.successChance;
      if (level + 1 == target)
        reached += success;
      else if (level < kTopLevel)
        next[level + 1] += success;
      next[rule.levelAfterFailure] += open[level] - success;
    }
    open.swap(next);
    curve.push_back(reached);
    if (reached >= 0.99 && stopAt == limit) stopAt = std::min(limit, n + n * 3 / 10 + 1);
  }
  return curve;
}

struct CostFigures {
  double mean, sd;
  int64_t budgetFor[kReportChanceCount];
};

// The cost of the sets that reach the target within `attempts`, as a distribution over totals,
// with `price(level, failed)` per attempt.
template <typename Price>
CostFigures costOfSuccesses(int32_t start, int32_t target, int32_t attempts, int32_t largest,
                            Price price) {
  const size_t width = static_cast<size_t>(attempts) * largest + 2;
  std::vector<std::vector<double>> open(kLevelCount, std::vector<double>(width, 0.0));
  std::vector<double> reached(width, 0.0);
  open[start][price(start, false, true)] = 1.0;
  for (int32_t n = 1; n <= attempts; ++n) {
    std::vector<std::vector<double>> next(kLevelCount, std::vector<double>(width, 0.0));
    for (int32_t level = 0; level < kLevelCount; ++level) {
      const LevelRule& rule = kLevelRules[level];
      for (size_t cost = 0; cost < width; ++cost) {
        const double mass = open[level][cost];
        if (mass == 0.0) continue;
        const size_t onSuccess = cost + price(level, false, false);
        const size_t onFailure = cost + price(level, true, false);
        const double success = mass * rule.successChance;
        if (level + 1 == target)
          reached[onSuccess] += success;
        else if (level < kTopLevel)
          next[level + 1][onSuccess] += success;
        if (onFailure < width) next[rule.levelAfterFailure][onFailure] += mass - success;
      }
    }
    open.swap(next);
  }
  double total = 0.0, sum = 0.0, squares = 0.0;
  for (size_t cost = 0; cost < width; ++cost) {
    total += reached[cost];
    sum += reached[cost] * static_cast<double>(cost);
    squares += reached[cost] * static_cast<double>(cost) * static_cast<double>(cost);
  }
  CostFigures figures{sum / total, std::sqrt(squares / total - (sum / total) * (sum / total)), {}};
  for (int i = 0; i < kReportChanceCount; ++i) {
    figures.budgetFor[i] = kBeyondTheLimit;
    double cumulative = 0.0;
    for (size_t cost = 0; cost < width; ++cost) {
      cumulative += reached[cost];
      if (cumulative >= kReportChancePercents[i] / 100.0) {
        figures.budgetFor[i] = static_cast<int64_t>(cost);
        break;
      }
    }
  }
  return figures;
}

}  // namespace
}  // namespace enhance

int main(int argc, char** argv) {
  using namespace enhance;
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s START TARGET ATTEMPTS SETS SEED OUTPUT.html\n", argv[0]);
    return 2;
  }
  const SimulationParameters parameters{
      std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]), 1, 1};
  const auto seed = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 10));
  if (parameters.initialLevel >= parameters.targetLevel) {
    std::fprintf(stderr, "the sample covers a start below the target only\n");
    return 2;
  }

  auto results = std::make_unique<PassResults>();
  resetPassResults(*results);
  seedWithInteger(theGenerator, seed);
  runSimulation(theGenerator, parameters, *results);

  ReportFigures f{};
  f.start = parameters.initialLevel;
  f.target = parameters.targetLevel;
  f.attempts = parameters.attemptsPerSet;
  f.simulated = true;
  f.sets = parameters.repetitions;
  f.seed = seed;
  f.successfulSets = results->successfulSets;
  f.rate = f.successfulSets / f.sets;
  const double z = 1.959963984540054;  // Wilson's interval at 95%
  const double n = f.sets;
  const double centre = (f.rate + z * z / (2 * n)) / (1 + z * z / n);
  const double half =
      z / (1 + z * z / n) * std::sqrt(f.rate * (1 - f.rate) / n + z * z / (4 * n * n));
  f.rateLow = centre - half;
  f.rateHigh = centre + half;

  f.chanceWithin = chanceCurve(f.start, f.target, 10000000);
  f.exactChance = f.chanceWithin[std::min<size_t>(f.chanceWithin.size(), f.attempts) - 1];
  for (int i = 0; i < kReportChanceCount; ++i) {
    f.attemptsFor[i] = kBeyondTheLimit;
    for (size_t k = 0; k < f.chanceWithin.size(); ++k)
      if (f.chanceWithin[k] >= kReportChancePercents[i] / 100.0) {
        f.attemptsFor[i] = static_cast<int64_t>(k) + 1;
        break;
      }
  }
  const CostFigures coke = costOfSuccesses(f.start, f.target, f.attempts, largestCokePerAttempt(),
                                           [](int32_t level, bool, bool first) {
                                             return first ? 0 : kLevelRules[level].cokePerAttempt;
                                           });
  const CostFigures pieces =
      costOfSuccesses(f.start, f.target, f.attempts, 1, [](int32_t level, bool failed, bool first) {
        return first ? 1 : failed && kLevelRules[level].failureLosesPiece ? 1 : 0;
      });
  f.cokeMean = coke.mean;
  f.cokeSd = coke.sd;
  f.equipmentMean = pieces.mean;
  f.equipmentSd = pieces.sd;
  for (int i = 0; i < kReportChanceCount; ++i) f.cokeBudgetFor[i] = coke.budgetFor[i];
  f.coke = &results->coke;
  f.equipment = &results->equipment;

  FILE* out = std::fopen(argv[6], "w");
  if (!out || !writeHtmlReport(out, f) || std::fclose(out) != 0) {
    std::perror(argv[6]);
    return 1;
  }
  return 0;
}
