#include "simulator/answer_reader.h"

#include <cstdlib>

namespace enhance {
namespace {

// The C locale's white space, whatever the user's locale says.
bool isAnswerSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Makes the current token available: the rest of the last one, or the next one in the input.
// kEnd at the end of input; kNoNumber, with the token consumed, when it is longer than the cap.
AnswerStatus loadToken(AnswerReader& r) {
  if (r.position < r.length) return AnswerStatus::kNumber;
  r.length = 0;
  r.position = 0;
  int c;
  while ((c = std::getc(r.in)) != EOF && isAnswerSpace(c)) {
  }
  if (c == EOF) return AnswerStatus::kEnd;
  bool overlong = false;
  for (; c != EOF && !isAnswerSpace(c); c = std::getc(r.in)) {
    if (r.length < kMaxAnswerLength)
      r.token[r.length++] = static_cast<char>(c);
    else
      overlong = true;
  }
  r.token[r.length] = '\0';
  if (!overlong) return AnswerStatus::kNumber;
  r.length = 0;
  return AnswerStatus::kNoNumber;
}

AnswerStatus discardToken(AnswerReader& r) {
  r.position = r.length;
  return AnswerStatus::kNoNumber;
}

}  // namespace

void initAnswerReader(AnswerReader& reader, FILE* in) {
  reader.in = in;
  reader.length = 0;
  reader.position = 0;
  reader.token[0] = '\0';
}

AnswerStatus readIntegerAnswer(AnswerReader& r, int32_t& value) {
  const AnswerStatus loaded = loadToken(r);
  if (loaded != AnswerStatus::kNumber) return loaded;

  int p = r.position;
  const bool negative = r.token[p] == '-';
  if (r.token[p] == '-' || r.token[p] == '+') ++p;
  if (!isDigit(r.token[p])) return discardToken(r);

  // Accumulate in 64 bits and stop growing past the 32-bit range: the whole number is still
  // consumed, and then refused.
  int64_t magnitude = 0;
  for (; isDigit(r.token[p]); ++p) {
    if (magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (r.token[p] - '0');
  }
  r.position = p;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return AnswerStatus::kNoNumber;
  value = static_cast<int32_t>(signedValue);
  return AnswerStatus::kNumber;
}

AnswerStatus readRealAnswer(AnswerReader& r, double& value) {
  const AnswerStatus loaded = loadToken(r);
  if (loaded != AnswerStatus::kNumber) return loaded;

  // The token holds no white space, so strtod starts converting right here; an embedded NUL
  // simply ends what it can see.
  const char* start = r.token + r.position;
  char* end = nullptr;
  const double converted = std::strtod(start, &end);
  if (end == start) return discardToken(r);
  r.position += static_cast<int>(end - start);
  value = converted;
  return AnswerStatus::kNumber;
}

}  // namespace enhance
