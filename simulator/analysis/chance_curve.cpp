#include "simulator/analysis/chance_curve.h"

#include <array>
#include <cstddef>

#include "simulator/analysis/machine_chain.h"

namespace enhance {
namespace {

using Distribution = std::array<double, kChainStates>;
using Matrix = std::array<Distribution, kChainStates>;  // [from][to]

Matrix transition(const MachineChain& chain) {
  Matrix m{};
  for (int32_t i = 0; i < chain.stepCount; ++i)
    m[chain.steps[i].from][chain.steps[i].to] += chain.steps[i].chance;
  m[chain.reached][chain.reached] = 1.0;  // the target, once reached, stays reached
  return m;
}

// Both over the chain's first n states; the rest stay zero.
Matrix product(const Matrix& a, const Matrix& b, int32_t n) {
  Matrix c{};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k)
      if (a[i][k] != 0.0)
        for (int32_t j = 0; j < n; ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Distribution after(const Distribution& v, const Matrix& m, int32_t n) {
  Distribution w{};
  for (int32_t i = 0; i < n; ++i)
    if (v[i] != 0.0)
      for (int32_t j = 0; j < n; ++j) w[j] += v[i] * m[i][j];
  return w;
}

}  // namespace

std::vector<double> chancesWithin(const Machine& machine, int32_t start, int32_t target,
                                  const std::vector<int64_t>& attempts) {
  const MachineChain chain = chainFor(machine, target);
  const int32_t n = chain.reached + 1;
  // powers[j] is the transition over 2^j attempts.
  std::vector<Matrix> powers = {transition(chain)};
  Distribution v{};
  v[start] = 1.0;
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
    chances.push_back(v[chain.reached]);
  }
  return chances;
}

}  // namespace enhance
