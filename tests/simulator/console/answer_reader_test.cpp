#include "simulator/console/answer_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_stream.h"

namespace enhance {
namespace {

using testing::InputStream;

// One read: an integer (I) or a real (R) answer, and what it gives.
struct Read {
  char kind;
  AnswerStatus status;
  double value = 0;
};
constexpr AnswerStatus N = AnswerStatus::kNumber;
constexpr AnswerStatus X = AnswerStatus::kNoNumber;
constexpr AnswerStatus E = AnswerStatus::kEnd;

struct Case {
  std::string input;
  std::vector<Read> reads;
};

void check(const Case& c) {
  InputStream in(c.input);
  auto reader = std::make_unique<AnswerReader>();
  initAnswerReader(*reader, in.get());
  for (size_t i = 0; i < c.reads.size(); ++i) {
    const Read& want = c.reads[i];
    SCOPED_TRACE(::testing::Message() << "input \"" << c.input.substr(0, 60) << "\", read " << i);
    if (want.kind == 'I') {
      int32_t value = -12345;
      ASSERT_EQ(readIntegerAnswer(*reader, value), want.status);
      if (want.status == N) {
        EXPECT_EQ(value, want.value);
      }
    } else {
      double value = -12345;
      ASSERT_EQ(readRealAnswer(*reader, value), want.status);
      if (want.status == N && std::isnan(want.value)) {
        EXPECT_TRUE(std::isnan(value));
      } else if (want.status == N) {
        EXPECT_EQ(value, want.value);
      }
    }
  }
}

TEST(AnswerReader, Integers) {
  const Case cases[] = {
      {"0 3\n\n  3\t10", {{'I', N, 0}, {'I', N, 3}, {'I', N, 3}, {'I', N, 10}, {'I', E}}},
      {"\v\f\r-7 +8 007", {{'I', N, -7}, {'I', N, 8}, {'I', N, 7}, {'I', E}}},
      // What follows the digits stays for the next read.
      {"3.7 5", {{'I', N, 3}, {'I', X}, {'I', N, 5}}},
      {"12abc", {{'I', N, 12}, {'I', X}, {'I', E}}},
      // No number at the start: the whole token goes.
      {"abc 4", {{'I', X}, {'I', N, 4}}},
      {"- + +-2 .5 4", {{'I', X}, {'I', X}, {'I', X}, {'I', X}, {'I', N, 4}}},
      {"\xef\xbc\x93 4", {{'I', X}, {'I', N, 4}}},  // a full-width 3
      // The signed 32-bit range; beyond it the number is consumed and refused.
      {"2147483647 -2147483648", {{'I', N, 2147483647}, {'I', N, -2147483648.0}}},
      {"2147483648 4294967297 -2147483649 99999999999999999999999 1",
       {{'I', X}, {'I', X}, {'I', X}, {'I', X}, {'I', N, 1}}},
      {"4294967297x", {{'I', X}, {'I', X}, {'I', E}}},
      {"", {{'I', E}, {'I', E}}},
      {"   \n\t ", {{'I', E}}},
      {std::string("1\0002 3", 5), {{'I', N, 1}, {'I', X}, {'I', N, 3}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(AnswerReader, Reals) {
  const Case cases[] = {
      {"10 2.5 1e3 +5 -1",
       {{'R', N, 10}, {'R', N, 2.5}, {'R', N, 1000}, {'R', N, 5}, {'R', N, -1}}},
      {"inf -infinity nan", {{'R', N, INFINITY}, {'R', N, -INFINITY}, {'R', N, NAN}}},
      {"0x10 .5", {{'R', N, 16}, {'R', N, 0.5}}},
      {"abc . e5 7", {{'R', X}, {'R', X}, {'R', X}, {'R', N, 7}}},
      // The longest prefix converts; the rest waits for the next (integer) read.
      {"2.5.1 1e 3", {{'R', N, 2.5}, {'I', X}, {'R', N, 1}, {'I', X}, {'I', N, 3}}},
      {"1e999 1e-999", {{'R', N, INFINITY}, {'R', N, 0}}},
      {"", {{'R', E}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(AnswerReader, OverlongAnswersAreDiscardedWhole) {
  const std::string digits(kMaxAnswerLength + 10, '1');
  check({digits + " 5", {{'I', X}, {'I', N, 5}}});
  check({std::string(kMaxAnswerLength - 1, '0') + "7 2", {{'R', N, 7}, {'R', N, 2}}});
  check({std::string(kMaxAnswerLength + 1, '0') + "\n2", {{'R', X}, {'R', N, 2}}});
  check({std::string(1000000, '\0'), {{'I', X}, {'I', E}}});
}

}  // namespace
}  // namespace enhance
