#include "simulator/analysis/chance_curve.h"

#include <array>
#include <cstddef>

#include "simulator/analysis/machine_chain.h"

namespace enhance {
namespace {

using Distribution = std::array<double, kChainStates>;
using Matrix = std::array<Distribution, kChainStates>;  // [from][to]

Matrix transition(int32_t target) {
  const MachineChain chain = chainFor(target);
  Matrix m{};
  for (int32_t i = 0; i < chain.stepCount; ++i)
    m[chain.steps[i].from][chain.steps[i].to] += chain.steps[i].chance;
  m[kReached][kReached] = 1.0;  // the target, once reached, stays reached
  return m;
}

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix c{};
  for (int32_t i = 0; i < kChainStates; ++i)
    for (int32_t k = 0; k < kChainStates; ++k)
      if (a[i][k] != 0.0)
        for (int32_t j = 0; j < kChainStates; ++j) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Distribution after(const Distribution& v, const Matrix& m) {
  Distribution w{};
  for (int32_t i = 0; i < kChainStates; ++i)
    if (v[i] != 0.0)
      for (int32_t j = 0; j < kChainStates; ++j) w[j] += v[i] * m[i][j];
  return w;
}

}  // namespace

std::vector<double> chancesWithin(int32_t start, int32_t target,
                                  const std::vector<int64_t>& attempts) {
  // powers[j] is the transition over 2^j attempts.
  std::vector<Matrix> powers = {transition(target)};
  Distribution v{};
  v[start] = 1.0;
  int64_t at = 0;
  std::vector<double> chances;
  chances.reserve(attempts.size());
  for (const int64_t n : attempts) {
    for (int64_t gap = n - at, j = 0; gap > 0; gap >>= 1, ++j) {
      while (static_cast<int64_t>(powers.size()) <= j)
        powers.push_back(product(powers.back(), powers.back()));
      if (gap & 1) v = after(v, powers[static_cast<std::size_t>(j)]);
    }
    at = n > at ? n : at;
    chances.push_back(v[kReached]);
  }
  return chances;
}

}  // namespace enhance
