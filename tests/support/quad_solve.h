// Linear systems solved in quadruple precision, for tests that check the analysis's long-double
// solves by a method of their own.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace enhance::testing {

using Quad = __float128;

// A x = b by Gaussian elimination with partial pivoting.
inline std::vector<Quad> solve(std::vector<std::vector<Quad>> a, std::vector<Quad> b) {
  const size_t n = b.size();
  const auto magnitude = [](Quad v) { return v < 0 ? -v : v; };
  for (size_t k = 0; k < n; ++k) {
    size_t pivot = k;
    for (size_t i = k + 1; i < n; ++i)
      if (magnitude(a[i][k]) > magnitude(a[pivot][k])) pivot = i;
    std::swap(a[k], a[pivot]);
    std::swap(b[k], b[pivot]);
    for (size_t i = k + 1; i < n; ++i) {
      const Quad factor = a[i][k] / a[k][k];
      for (size_t j = k; j < n; ++j) a[i][j] -= factor * a[k][j];
      b[i] -= factor * b[k];
    }
  }
  std::vector<Quad> x(n);
  for (size_t k = n; k-- > 0;) {
    Quad sum = b[k];
    for (size_t j = k + 1; j < n; ++j) sum -= a[k][j] * x[j];
    x[k] = sum / a[k][k];
  }
  return x;
}

}  // namespace enhance::testing
