#include "tests/statistics/goodness_of_fit.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace enhance::statistics {

double andersonDarlingTail(double z) {
  if (!(z > 0)) return 1.0;
  // Beyond 20 the tail is below 5e-10 and the series loses its digits to cancellation: the
  // leading term of its asymptotic expansion, sqrt(3) erfc(sqrt z), within 1.5% there.
  if (z > 20) return std::sqrt(3.0) * std::erfc(std::sqrt(z));
  // P(A^2 <= z) = sqrt(2 pi) / z * sum_j a_j (4j + 1) exp(-(4j + 1)^2 pi^2 / (8z))
  //                 * integral_0^inf exp(z / (8 (w^2 + 1)) - (4j + 1)^2 pi^2 w^2 / (8z)) dw,
  // a_j = (-1)^j Gamma(j + 1/2) / (Gamma(1/2) j!). The two exponentials are taken together.
  constexpr double kPi2 = std::numbers::pi * std::numbers::pi;
  double sum = 0;
  double a = 1;
  for (int j = 0; j < 1000; ++j) {
    const double c = (4 * j + 1) * (4 * j + 1) * kPi2 / (8 * z);
    const double integral = boost::math::quadrature::gauss_kronrod<double, 61>::integrate(
        [&](double w) { return std::exp(z / (8 * (w * w + 1)) - c * (1 + w * w)); }, 0.0,
        std::numeric_limits<double>::infinity(), 15, 1e-14);
    const double term = a * (4 * j + 1) * integral;
    sum += term;
    if (std::fabs(term) < 1e-18) break;
    a *= -(j + 0.5) / (j + 1);
  }
  const double cdf = std::sqrt(2 * std::numbers::pi) / z * sum;
  return std::clamp(1 - cdf, 0.0, 1.0);
}

double chiSquareTail(double statistic, double dof) {
  if (!(statistic > 0)) return 1.0;
  if (std::isinf(statistic)) return 0.0;
  return boost::math::cdf(
      boost::math::complement(boost::math::chi_squared_distribution<double>(dof), statistic));
}

double normalTwoSidedTail(double z) {
  const boost::math::normal_distribution<double> normal;
  return 2 * boost::math::cdf(boost::math::complement(normal, std::fabs(z)));
}

double binomialTwoSidedTail(int64_t count, int64_t trials, double probability) {
  const boost::math::binomial_distribution<double> binomial(static_cast<double>(trials),
                                                            probability);
  const double k = static_cast<double>(count);
  const double below = boost::math::cdf(binomial, k);  // P(X <= k)
  const double above =
      count == 0 ? 1.0 : boost::math::cdf(boost::math::complement(binomial, k - 1));
  return std::min(1.0, 2 * std::min(below, above));
}

CellCounts::CellCounts(std::vector<double> levels, std::vector<double> boundaries)
    : levels_(std::move(levels)),
      boundaries_(std::move(boundaries)),
      counts_(boundaries_.size() + 1, 0) {
  if (levels_.empty() || levels_.size() != boundaries_.size())
    throw std::invalid_argument("levels, boundaries");
  for (size_t i = 1; i < levels_.size(); ++i)
    if (!(levels_[i - 1] < levels_[i]) || !(boundaries_[i - 1] < boundaries_[i]))
      throw std::invalid_argument("levels and boundaries must increase");
}

void CellCounts::add(double value) {
  // The first boundary at or above the value: value in (boundaries[i-1], boundaries[i]]. A
  // binary search without branches, which the unpredictable values would mispredict half the
  // time: the first such boundary always lies in [base, base + size].
  const double* base = boundaries_.data();
  size_t size = boundaries_.size();
  while (size > 1) {
    const size_t half = size / 2;
    base = base[half] < value ? base + half : base;
    size -= half;
  }
  const size_t cell = static_cast<size_t>(base - boundaries_.data()) + (*base < value ? 1 : 0);
  ++counts_[cell];
  ++total_;
}

int64_t CellCounts::countAtOrBelow(double level) const {
  const auto at = std::lower_bound(levels_.begin(), levels_.end(), level);
  if (at == levels_.end() || *at != level) throw std::invalid_argument("not a level");
  int64_t count = 0;
  for (auto cell = counts_.begin(); cell <= counts_.begin() + (at - levels_.begin()); ++cell)
    count += *cell;
  return count;
}

std::vector<int64_t> CellCounts::cumulativeCounts() const {
  std::vector<int64_t> cumulative(levels_.size());
  int64_t count = 0;
  for (size_t i = 0; i < levels_.size(); ++i) cumulative[i] = count += counts_[i];
  return cumulative;
}

TestResult andersonDarling(const CellCounts& cells) {
  const std::vector<double>& levels = cells.levels();
  const std::vector<int64_t> cumulative = cells.cumulativeCounts();
  const double n = static_cast<double>(cells.total());
  double sum = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const double level = levels[i];
    const double below = i == 0 ? 0.0 : levels[i - 1];
    const double above = i + 1 == levels.size() ? 1.0 : levels[i + 1];
    const double difference = static_cast<double>(cumulative[i]) / n - level;
    sum += difference * difference / (level * (1 - level)) * (above - below) / 2;
  }
  const double statistic = n * sum;
  return {statistic, andersonDarlingTail(statistic)};
}

ChiSquareResult equalCellsChiSquare(const CellCounts& counts, int cells) {
  std::vector<int64_t> observed;
  int64_t below = 0;
  for (int k = 1; k < cells; ++k) {
    const int64_t atOrBelow = counts.countAtOrBelow(static_cast<double>(k) / cells);
    observed.push_back(atOrBelow - below);
    below = atOrBelow;
  }
  observed.push_back(counts.total() - below);
  return chiSquareTest(observed, std::vector<double>(cells, 1.0 / cells), 0);
}

TestResult tailCounts(const CellCounts& cells, const std::vector<double>& tailLevels) {
  const int64_t n = cells.total();
  double smallest = 1;
  for (double level : tailLevels) {
    smallest = std::min(smallest, binomialTwoSidedTail(cells.countAtOrBelow(level), n, level));
    smallest =
        std::min(smallest, binomialTwoSidedTail(n - cells.countAtOrBelow(1 - level), n, level));
  }
  const double tests = 2.0 * static_cast<double>(tailLevels.size());
  return {smallest, std::min(1.0, smallest * tests)};
}

ChiSquareResult chiSquareTest(const std::vector<int64_t>& observed,
                              const std::vector<double>& probabilities, double minimumExpected) {
  double total = 0;
  for (int64_t count : observed) total += static_cast<double>(count);

  std::vector<double> groupObserved;
  std::vector<double> groupExpected;
  double pendingObserved = 0;
  double pendingExpected = 0;
  for (size_t k = 0; k < observed.size(); ++k) {
    pendingObserved += static_cast<double>(observed[k]);
    pendingExpected += probabilities[k] * total;
    if (pendingExpected >= minimumExpected) {
      groupObserved.push_back(pendingObserved);
      groupExpected.push_back(pendingExpected);
      pendingObserved = pendingExpected = 0;
    }
  }
  if (pendingObserved > 0 || pendingExpected > 0) {
    if (groupExpected.empty()) {
      groupObserved.push_back(pendingObserved);
      groupExpected.push_back(pendingExpected);
    } else {
      groupObserved.back() += pendingObserved;
      groupExpected.back() += pendingExpected;
    }
  }

  double statistic = 0;
  for (size_t k = 0; k < groupObserved.size(); ++k) {
    const double difference = groupObserved[k] - groupExpected[k];
    // A count where none is expected cannot come from the distribution at all.
    statistic += groupExpected[k] > 0 ? difference * difference / groupExpected[k]
                                      : std::numeric_limits<double>::infinity();
  }
  const int dof = static_cast<int>(groupObserved.size()) - 1;
  return {statistic, dof, dof > 0 ? chiSquareTail(statistic, dof) : 1.0};
}

}  // namespace enhance::statistics
