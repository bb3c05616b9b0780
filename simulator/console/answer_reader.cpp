#include "simulator/console/answer_reader.h"

#include <cerrno>
#include <cstdlib>

#include "simulator/questions/number_grammar.h"

namespace enhance {
namespace {

// The C locale's white space, whatever the user's locale says.
bool isAnswerSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// getc, telling a failed read (readError set) from the end of the input.
int readByte(AnswerReader& r) {
  errno = 0;
  const int c = std::getc(r.in);
  if (c == EOF && std::ferror(r.in)) r.readError = errno != 0 ? errno : EIO;
  return c;
}

// The next byte of the input, or EOF at its end or on a read error (then readError is set).
// A UTF-8 byte-order mark at the very start, as some editors save, is skipped; anywhere else
// it is an ordinary non-number.
int nextByte(AnswerReader& r) {
  if (!r.started) {
    r.started = true;
    static constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
    int c;
    while (r.firstByteCount < 3 && (c = readByte(r)) != EOF) {
      r.firstBytes[r.firstByteCount++] = static_cast<unsigned char>(c);
      if (c != kByteOrderMark[r.firstByteCount - 1]) break;
    }
    if (r.firstByteCount == 3 && r.firstBytes[2] == kByteOrderMark[2]) r.firstByteCount = 0;
  }
  if (r.firstBytesServed < r.firstByteCount) return r.firstBytes[r.firstBytesServed++];
  return r.readError ? EOF : readByte(r);
}

// Makes the current token available: the rest of the last one, or the next one in the input.
// kEnd at the end of input; kNoNumber, with the token consumed, when it is longer than the cap.
AnswerStatus loadToken(AnswerReader& r) {
  if (r.position < r.length) return AnswerStatus::kNumber;
  r.length = 0;
  r.position = 0;
  int c;
  while ((c = nextByte(r)) != EOF && isAnswerSpace(c)) {
  }
  if (r.readError) return AnswerStatus::kReadError;
  if (c == EOF) return AnswerStatus::kEnd;
  bool overlong = false;
  for (; c != EOF && !isAnswerSpace(c); c = nextByte(r)) {
    if (r.length < kMaxAnswerLength)
      r.token[r.length++] = static_cast<char>(c);
    else
      overlong = true;
  }
  r.token[r.length] = '\0';
  // A word cut short by a failed read is not an answer.
  if (r.readError) return AnswerStatus::kReadError;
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
  reader.firstByteCount = 0;
  reader.firstBytesServed = 0;
  reader.started = false;
  reader.readError = 0;
}

AnswerStatus readIntegerAnswer(AnswerReader& r, int32_t& value) {
  const AnswerStatus loaded = loadToken(r);
  if (loaded != AnswerStatus::kNumber) return loaded;

  int64_t signedValue = 0;
  const size_t length = scanInteger(r.token + r.position, signedValue);
  if (length == 0) return discardToken(r);
  // The whole number is consumed even when it is out of range, and then refused.
  r.position += static_cast<int>(length);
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
