#include "simulator/analysis/chance_curve.h"

#include <array>
#include <cstddef>

#include "simulator/analysis/machine_chain.h"
#include "simulator/analysis/priced_chance.h"

namespace enhance {
namespace {

// A chain this small (every machine without counters) is crossed by powers of its dense
// transition matrix; a larger one, whose squarings would take its states cubed, by the attempts
// walk (priced_chance.h, each attempt priced 1).
constexpr int32_t kDenseStates = kMaxMachineLevels + 1;

using Distribution = std::array<double, kDenseStates>;
using Matrix = std::array<Distribution, kDenseStates>;  // [from][to]

Matrix transition(const MachineChain& chain) {
  Matrix m{};
  for (const ChainStep& step : chain.steps)
    m[static_cast<std::size_t>(step.from)][static_cast<std::size_t>(step.to)] += step.chance;
  // The target, once reached, stays reached.
  m[static_cast<std::size_t>(chain.reached)][static_cast<std::size_t>(chain.reached)] = 1.0;
  return m;
}

// Both over the chain's first n states; the rest stay zero.
Matrix product(const Matrix& a, const Matrix& b, int32_t n) {
  Matrix c{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
      if (a[i][k] != 0.0)
        for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Distribution after(const Distribution& v, const Matrix& m, int32_t n) {
  Distribution w{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    if (v[i] != 0.0)
      for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) w[j] += v[i] * m[i][j];
  return w;
}

std::vector<double> denseChancesWithin(const MachineChain& chain, int32_t start,
                                       const std::vector<int64_t>& attempts) {
  const int32_t n = chain.reached + 1;
  // powers[j] is the transition over 2^j attempts.
  std::vector<Matrix> powers = {transition(chain)};
  Distribution v{};
  v[static_cast<std::size_t>(start)] = 1.0;
  int64_t at = 0;
  std::vector<double> chances;
  chances.reserve(attempts.size());
  for (const int64_t count : attempts) {
    for (int64_t gap = count - at, j = 0; gap > 0; gap >>= 1, ++j) {
      while (static_cast<int64_t>(powers.size()) <= j)
        powers.push_back(product(powers.back(), powers.back(), n));
      if (gap & 1) v = after(v, powers[static_cast<std::size_t>(j)], n);
    }
    at = count > at ? count : at;
    chances.push_back(v[static_cast<std::size_t>(chain.reached)]);
  }
  return chances;
}

}  // namespace

std::vector<double> chancesWithin(const Machine& machine, int32_t start, int32_t target,
                                  const std::vector<int64_t>& attempts) {
  const MachineChain chain = chainFor(machine, target);
  if (chain.reached + 1 <= kDenseStates) return denseChancesWithin(chain, start, attempts);
  std::vector<double> chances(attempts.size());
  chancesWithinPrice(
      machine, start, target, [](const ChainStep&) -> int64_t { return 1; }, attempts.data(),
      chances.data(), static_cast<int32_t>(attempts.size()));
  return chances;
}

}  // namespace enhance
