#include "simulator/analysis/log_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>

namespace enhance {
namespace {

// Boost.Math's errors become NaN results, never exceptions (this code runs where exceptions are
// off, as in the page's module), and doubles are not promoted, so every build (long double is
// 80 bits on x86, 128 bits in WebAssembly) gives the same figures. A policy type of its own, not
// the default policy's macros: other code in the same program (the tests) keeps Boost's defaults
// without two definitions of one template.
namespace policies = boost::math::policies;
using Policy = policies::policy<policies::domain_error<policies::errno_on_error>,
                                policies::pole_error<policies::errno_on_error>,
                                policies::overflow_error<policies::errno_on_error>,
                                policies::evaluation_error<policies::errno_on_error>,
                                policies::rounding_error<policies::errno_on_error>,
                                policies::promote_double<false>>;
using Binomial = boost::math::binomial_distribution<double, Policy>;
using Beta = boost::math::beta_distribution<double, Policy>;
using ChiSquared = boost::math::chi_squared_distribution<double, Policy>;

// R's binom.test counts an outcome as no likelier than the one seen within this ratio, so that
// rounding in the probabilities does not split outcomes that are equally likely.
constexpr double kRelativeTolerance = 1 + 1e-7;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// O ln(O/E), 0 when nothing was observed.
double gTerm(double observed, double expected) {
  return observed > 0.0 ? observed * std::log(observed / expected) : 0.0;
}

}  // namespace

double binomialTwoSidedP(int64_t successes, int64_t attempts, double chance) {
  const auto x = static_cast<double>(successes);
  const auto n = static_cast<double>(attempts);
  // A sure or an impossible success: the one outcome possible has chance 1, any other none.
  if (chance <= 0.0) return successes == 0 ? 1.0 : 0.0;
  if (chance >= 1.0) return successes == attempts ? 1.0 : 0.0;
  const Binomial b(n, chance);
  const double mean = n * chance;
  if (x == mean) return 1.0;
  const double seen = boost::math::pdf(b, x) * kRelativeTolerance;
  const auto pdfAt = [&](int64_t k) { return boost::math::pdf(b, static_cast<double>(k)); };
  // The probabilities fall away from the mode on both sides, and the mode lies between floor(mean)
  // and ceil(mean): on the other side of the mean, the outcomes no likelier than the one seen are
  // the far end's, found by bisection.
  double p = 0.0;
  if (x < mean) {
    // The least k in [ceil(mean), n] with pdf(k) <= seen; n + 1 for none.
    int64_t lo = static_cast<int64_t>(std::ceil(mean)), hi = attempts + 1;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (pdfAt(mid) <= seen)
        hi = mid;
      else
        lo = mid + 1;
    }
    p = boost::math::cdf(b, x);
    if (lo <= attempts)
      p += boost::math::cdf(boost::math::complement(b, static_cast<double>(lo - 1)));
  } else {
    // The greatest k in [0, floor(mean)] with pdf(k) <= seen; -1 for none.
    int64_t lo = -1, hi = static_cast<int64_t>(std::floor(mean));
    while (lo < hi) {
      const int64_t mid = hi - (hi - lo) / 2;
      if (pdfAt(mid) <= seen)
        lo = mid;
      else
        hi = mid - 1;
    }
    p = boost::math::cdf(boost::math::complement(b, x - 1.0));
    if (lo >= 0) p += boost::math::cdf(b, static_cast<double>(lo));
  }
  return std::min(1.0, p);
}

void clopperPearson95(int64_t successes, int64_t attempts, double& low, double& high) {
  const auto x = static_cast<double>(successes);
  const auto n = static_cast<double>(attempts);
  const double tail = (1.0 - 0.95) / 2.0;
  low = successes == 0
            ? 0.0
            : boost::math::quantile(Beta(x, n - x + 1.0), tail);
  high = successes == attempts ? 1.0
                               : boost::math::quantile(boost::math::complement(
                                     Beta(x + 1.0, n - x), tail));
}

bool countLogAttempt(LogCounts& counts, int32_t level, double chance, bool succeeded) {
  LogGroup* const begin = counts.groups;
  LogGroup* const end = counts.groups + counts.groupCount;
  const LogGroup key{level, chance, 0, 0};
  LogGroup* const at = std::lower_bound(begin, end, key, [](const LogGroup& a, const LogGroup& b) {
    return a.level < b.level || (a.level == b.level && a.chance < b.chance);
  });
  if (at == end || at->level != level || at->chance != chance) {
    if (counts.groupCount == kMaxLogGroups) return false;
    std::copy_backward(at, end, end + 1);
    *at = key;
    ++counts.groupCount;
  }
  ++at->attempts;
  at->successes += succeeded;
  return true;
}

LogFit logFit(const LogCounts& counts) {
  LogFit fit{};
  fit.given = counts.given;
  if (!counts.given) return fit;
  double g = 0.0;
  for (int32_t i = 0; i < counts.groupCount; ++i) {
    const LogGroup& group = counts.groups[i];
    const int64_t n = group.attempts;
    const int64_t s = group.successes;
    const double chance = group.chance;
    LevelFit& row = fit.levels[fit.levelCount++];
    row = {group.level, n, s, chance, binomialTwoSidedP(s, n, chance), 0.0, 0.0};
    clopperPearson95(s, n, row.low, row.high);
    fit.attempts += n;
    if (chance <= 0.0 || chance >= 1.0) continue;
    const auto attempts = static_cast<double>(n);
    const auto succeeded = static_cast<double>(s);
    g += gTerm(succeeded, attempts * chance) + gTerm(attempts - succeeded, attempts * (1 - chance));
    ++fit.df;
  }
  if (fit.df == 0) {
    fit.g = fit.pValue = kNaN;
    return fit;
  }
  // Each level's part is a divergence, never below 0 but for rounding.
  fit.g = std::max(0.0, 2.0 * g);
  fit.pValue = boost::math::cdf(
      boost::math::complement(ChiSquared(fit.df), fit.g));
  return fit;
}

}  // namespace enhance
