#include "random/internal/gf2_polynomial.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace enhance::internal {
namespace {

bool bitOf(const std::vector<uint64_t>& bits, int i) {
  return (bits[i / 64] >> (i % 64)) & 1u;
}

void setBit(std::vector<uint64_t>& bits, int i) {
  bits[i / 64] |= uint64_t{1} << (i % 64);
}

// dst += src * x^shift for the `words` words of src; dst must reach word shift / 64 + words.
void addShifted(uint64_t* dst, const uint64_t* src, size_t words, size_t shift) {
  if (words == 0) return;
  dst += shift / 64;
  const unsigned bits = shift % 64;
  if (bits == 0) {
    for (size_t i = 0; i < words; ++i) dst[i] ^= src[i];
    return;
  }
  dst[0] ^= src[0] << bits;
  for (size_t i = 1; i < words; ++i) dst[i] ^= (src[i] << bits) | (src[i - 1] >> (64 - bits));
  dst[words] ^= src[words - 1] >> (64 - bits);
}

// 64 bits starting at bit `pos`; `bits` must reach word pos / 64 + 1.
uint64_t bitsAt(const std::vector<uint64_t>& bits, size_t pos) {
  const size_t word = pos / 64;
  const unsigned shift = pos % 64;
  if (shift == 0) return bits[word];
  return (bits[word] >> shift) | (bits[word + 1] << (64 - shift));
}

// The low 32 bits of v with a zero after each: squaring over GF(2) has no cross terms.
uint64_t spread(uint64_t v) {
  v &= 0xFFFFFFFFu;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFu;
  v = (v | (v << 8)) & 0x00FF00FF00FF00FFu;
  v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Fu;
  v = (v | (v << 2)) & 0x3333333333333333u;
  v = (v | (v << 1)) & 0x5555555555555555u;
  return v;
}

// r = r * x modulo p, for r of degree below `degree`; r must have degree / 64 + 1 words.
void multiplyByXModulo(Gf2Polynomial& r, const Gf2Polynomial& p, int degree) {
  for (size_t i = r.size() - 1; i > 0; --i) r[i] = (r[i] << 1) | (r[i - 1] >> 63);
  r[0] <<= 1;
  if (bitOf(r, degree)) {
    for (int i = 0; i <= degree / 64; ++i) r[i] ^= p[i];
  }
}

// Leaves a (a buffer from reductionBufferWords) reduced below m.degree.
void reduce(const Gf2Modulus& m, std::vector<uint64_t>& a, int topBit) {
  const int baseByte = m.tableBase / 8;
  for (int byte = topBit / 8; byte >= baseByte; --byte) {
    const unsigned u = (a[byte / 8] >> (8 * (byte % 8))) & 0xFFu;
    if (u == 0) continue;
    addShifted(a.data(), &m.table[u * static_cast<size_t>(m.entryWords)], m.entryWords,
               8 * static_cast<size_t>(byte - baseByte));
  }
  const size_t polynomialWords = m.degree / 64 + 1;
  for (int bit = m.tableBase - 1; bit >= m.degree; --bit) {
    if (bitOf(a, bit)) addShifted(a.data(), m.polynomial.data(), polynomialWords, bit - m.degree);
  }
}

// Room for a product of two reduced polynomials plus the reach of a table entry above it.
size_t reductionBufferWords(const Gf2Modulus& m) {
  return 2 * (static_cast<size_t>(m.degree) / 64 + 1) + m.entryWords + 1;
}

}  // namespace

int degreeOf(const Gf2Polynomial& p) {
  for (size_t i = p.size(); i-- > 0;) {
    if (p[i] != 0) return static_cast<int>(64 * i) + 63 - std::countl_zero(p[i]);
  }
  return -1;
}

Gf2Polynomial minimalPolynomial(const std::vector<uint64_t>& bits, int count) {
  // The discrepancy at step n pairs c_i with s(n - i): with the sequence reversed, that is the
  // run of bits from count - 1 - n upwards, one word-wise AND for 64 terms.
  const size_t words = count / 64 + 2;
  std::vector<uint64_t> reversed(words + 1, 0);
  for (int i = 0; i < count; ++i) {
    if (bitOf(bits, count - 1 - i)) setBit(reversed, i);
  }
  // c: connection polynomial of the shortest register found so far (degree at most its length);
  // b: the one before the last length change; m: steps since then.
  std::vector<uint64_t> c(words + 1, 0);
  std::vector<uint64_t> b(words + 1, 0);
  std::vector<uint64_t> previous;
  c[0] = 1;
  b[0] = 1;
  int length = 0;
  int bLength = 0;
  int m = 1;
  for (int n = 0; n < count; ++n) {
    const size_t offset = count - 1 - n;
    uint64_t sum = 0;
    for (int k = 0; k <= length / 64; ++k) sum ^= c[k] & bitsAt(reversed, offset + 64 * k);
    if (std::popcount(sum) % 2 == 0) {
      ++m;
      continue;
    }
    if (2 * length <= n) {
      previous.assign(c.begin(), c.begin() + length / 64 + 1);
      addShifted(c.data(), b.data(), bLength / 64 + 1, m);
      std::fill(b.begin(), b.end(), 0);
      std::copy(previous.begin(), previous.end(), b.begin());
      bLength = length;
      length = n + 1 - length;
      m = 1;
    } else {
      addShifted(c.data(), b.data(), bLength / 64 + 1, m);
      ++m;
    }
  }
  // The register's polynomial is c reversed over its length.
  Gf2Polynomial result(length / 64 + 1, 0);
  for (int i = 0; i <= length; ++i) {
    if (bitOf(c, i)) setBit(result, length - i);
  }
  return result;
}

Gf2Modulus makeModulus(const Gf2Polynomial& polynomial) {
  Gf2Modulus m;
  m.degree = degreeOf(polynomial);
  m.polynomial.assign(polynomial.begin(), polynomial.begin() + m.degree / 64 + 1);
  m.tableBase = (m.degree + 7) / 8 * 8;
  m.entryWords = (m.tableBase + 8 + 63) / 64;

  // x^(tableBase + k) modulo the polynomial for k = 0..7, from x^degree = the lower terms.
  Gf2Polynomial power = m.polynomial;
  power[m.degree / 64] &= ~(uint64_t{1} << (m.degree % 64));
  for (int e = m.degree; e < m.tableBase; ++e) multiplyByXModulo(power, m.polynomial, m.degree);
  std::vector<Gf2Polynomial> powers;
  for (int k = 0; k < 8; ++k) {
    powers.push_back(power);
    multiplyByXModulo(power, m.polynomial, m.degree);
  }

  m.table.assign(256 * static_cast<size_t>(m.entryWords), 0);
  for (unsigned u = 0; u < 256; ++u) {
    uint64_t* entry = &m.table[u * static_cast<size_t>(m.entryWords)];
    for (int k = 0; k < 8; ++k) {
      if ((u >> k) & 1u) {
        for (size_t i = 0; i < powers[k].size(); ++i) entry[i] ^= powers[k][i];
      }
    }
    entry[m.tableBase / 64] |= uint64_t{u} << (m.tableBase % 64);
  }
  return m;
}

Gf2Polynomial xPowerModulo(const Gf2Modulus& m, uint64_t exponent) {
  const size_t words = m.degree / 64 + 1;
  Gf2Polynomial r(words, 0);
  r[0] = 1;
  std::vector<uint64_t> square(reductionBufferWords(m));
  // Left to right: square for each bit, and multiply by x for each one.
  for (int bit = 63 - std::countl_zero(exponent); bit >= 0; --bit) {
    std::fill(square.begin(), square.end(), 0);
    for (size_t i = 0; i < words; ++i) {
      square[2 * i] = spread(r[i]);
      square[2 * i + 1] = spread(r[i] >> 32);
    }
    reduce(m, square, 2 * (m.degree - 1));
    std::copy(square.begin(), square.begin() + words, r.begin());
    if ((exponent >> bit) & 1u) multiplyByXModulo(r, m.polynomial, m.degree);
  }
  return r;
}

}  // namespace enhance::internal
