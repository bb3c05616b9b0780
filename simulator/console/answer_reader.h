// Reads the player's answers: numbers separated by white space, whatever else is typed.
#pragma once

#include <cstdint>
#include <cstdio>

namespace enhance {

// Longer answers are not numbers anyone types; capping them keeps memory flat on any input.
inline constexpr int kMaxAnswerLength = 4096;

struct AnswerReader {
  FILE* in;
  char token[kMaxAnswerLength + 1];  // the answer being read, NUL-terminated
  int length;
  int position;  // what is left of the token for the next read starts here
  // The first bytes of the input, read to look for a byte-order mark and handed out again
  // when they are not one.
  unsigned char firstBytes[3];
  int firstByteCount;
  int firstBytesServed;
  bool started;
  int readError;  // errno of a failed read; 0 while none failed
};

enum class AnswerStatus {
  kNumber,     // a number was read; what followed it in the same token waits for the next read
  kNoNumber,   // no number at the start (or out of range, or overlong): the token was discarded
  kEnd,        // the input has ended
  kReadError,  // the input could not be read: reader.readError says why
};

void initAnswerReader(AnswerReader& reader, FILE* in);

// An optional sign and decimal digits, in the signed 32-bit range.
AnswerStatus readIntegerAnswer(AnswerReader& reader, int32_t& value);

// The longest prefix that strtod converts (so "1e3", "inf" and "nan" are numbers).
AnswerStatus readRealAnswer(AnswerReader& reader, double& value);

}  // namespace enhance
