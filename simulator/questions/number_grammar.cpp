#include "simulator/questions/number_grammar.h"

#include <cstdlib>

namespace enhance {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

size_t digitsAt(const char* text) {
  size_t n = 0;
  while (isDigit(text[n])) ++n;
  return n;
}

size_t signAt(const char* text) {
  return *text == '+' || *text == '-' ? 1 : 0;
}

constexpr int64_t kSaturation = INT64_C(100000000000000000);  // 10^17

}  // namespace

size_t scanInteger(const char* text, int64_t& value) {
  const size_t sign = signAt(text);
  const size_t digits = digitsAt(text + sign);
  if (digits == 0) return 0;
  int64_t magnitude = 0;
  for (size_t i = sign; i < sign + digits && magnitude < kSaturation; ++i)
    magnitude = magnitude * 10 + (text[i] - '0');
  if (magnitude > kSaturation) magnitude = kSaturation;
  value = *text == '-' ? -magnitude : magnitude;
  return sign + digits;
}

size_t decimalRealLength(const char* text) {
  size_t n = signAt(text);
  const size_t whole = digitsAt(text + n);
  n += whole;
  size_t fraction = 0;
  if (text[n] == '.') {
    fraction = digitsAt(text + n + 1);
    if (whole == 0 && fraction == 0) return 0;
    n += 1 + fraction;
  } else if (whole == 0) {
    return 0;
  }
  if (text[n] == 'e' || text[n] == 'E') {
    const size_t sign = signAt(text + n + 1);
    const size_t exponent = digitsAt(text + n + 1 + sign);
    if (exponent > 0) n += 1 + sign + exponent;
  }
  return n;
}

bool readWholeInteger(const char* text, int64_t& value) {
  const size_t n = scanInteger(text, value);
  return n > 0 && text[n] == '\0';
}

bool readWholeReal(const char* text, double& value) {
  const size_t n = decimalRealLength(text);
  if (n == 0 || text[n] != '\0') return false;
  // The whole text is plain decimal, so strtod (the C locale's) reads exactly it.
  value = std::strtod(text, nullptr);
  return true;
}

}  // namespace enhance
