// Natural numbers of any size, just enough for exact sums of products of the rules' chances:
// every chance is a whole number over 2^56, so a path's chance is a whole number over a power
// of two and sums of them are exact.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace enhance::testing {

class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(uint64_t v) {
    for (; v; v >>= 32) limbs_.push_back(static_cast<uint32_t>(v));
  }

  BigNatural& operator+=(const BigNatural& o) {
    if (o.limbs_.size() > limbs_.size()) limbs_.resize(o.limbs_.size(), 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      carry += uint64_t{limbs_[i]} + (i < o.limbs_.size() ? o.limbs_[i] : 0);
      limbs_[i] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    return *this;
  }

  // Requires *this >= o.
  BigNatural& operator-=(const BigNatural& o) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t d = int64_t{limbs_[i]} - (i < o.limbs_.size() ? o.limbs_[i] : 0) - borrow;
      borrow = d < 0;
      limbs_[i] = static_cast<uint32_t>(d + (borrow << 32));
    }
    trim();
    return *this;
  }

  friend BigNatural operator*(const BigNatural& a, const BigNatural& b) {
    BigNatural r;
    r.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (size_t i = 0; i < a.limbs_.size(); ++i) {
      uint64_t carry = 0;
      for (size_t j = 0; j < b.limbs_.size(); ++j) {
        carry += uint64_t{a.limbs_[i]} * b.limbs_[j] + r.limbs_[i + j];
        r.limbs_[i + j] = static_cast<uint32_t>(carry);
        carry >>= 32;
      }
      r.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    r.trim();
    return r;
  }

  BigNatural shiftedLeft(int bits) const {
    BigNatural r;
    r.limbs_.assign(static_cast<size_t>(bits / 32), 0);
    uint64_t carry = 0;
    for (uint32_t limb : limbs_) {
      carry |= uint64_t{limb} << (bits % 32);
      r.limbs_.push_back(static_cast<uint32_t>(carry));
      carry >>= 32;
    }
    r.limbs_.push_back(static_cast<uint32_t>(carry));
    r.trim();
    return r;
  }

  bool isZero() const { return limbs_.empty(); }

  // The value as m * 2^e with m in [2^63, 2^64) truncated (a relative error below 2^-63).
  long double approximately(int& exponent) const {
    if (limbs_.empty()) {
      exponent = 0;
      return 0.0L;
    }
    long double m = 0.0L;
    const size_t top = limbs_.size();
    const size_t low = top >= 3 ? top - 3 : 0;
    for (size_t i = top; i-- > low;) m = m * 4294967296.0L + limbs_[i];
    exponent = static_cast<int>(32 * low);
    return m;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;  // least significant first
};

// a / b as a double (b non-zero).
inline double ratio(const BigNatural& a, const BigNatural& b) {
  int ea = 0, eb = 0;
  const long double ma = a.approximately(ea), mb = b.approximately(eb);
  return static_cast<double>(std::ldexp(ma / mb, ea - eb));
}

}  // namespace enhance::testing
