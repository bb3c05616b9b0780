// The one number grammar, as a table of texts taken and refused.
#include "simulator/questions/number_grammar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace enhance {
namespace {

TEST(NumberGrammar, WholeIntegers) {
  struct Case {
    const char* text;
    bool taken;
    int64_t value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"15", true, 15},
      {"+7", true, 7},
      {"-7", true, -7},
      {"007", true, 7},
      {"-0", true, 0},
      {"1000000000000", true, INT64_C(1000000000000)},
      {"4294967295", true, INT64_C(4294967295)},
      // Past 10^17 a value stops growing: still a number, and out of every range.
      {"99999999999999999999999", true, INT64_C(100000000000000000)},
      {"-99999999999999999999999", true, INT64_C(-100000000000000000)},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"+-2", false, 0},
      {" 3", false, 0},
      {"3 ", false, 0},
      {"3.5", false, 0},
      {"3.", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"12abc", false, 0},
      {"\xef\xbc\x93", false, 0},  // a full-width 3
  };
  for (const Case& c : cases) {
    int64_t value = -12345;
    EXPECT_EQ(readWholeInteger(c.text, value), c.taken) << '"' << c.text << '"';
    if (c.taken) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(NumberGrammar, WholeReals) {
  struct Case {
    const char* text;
    bool taken;
    double value;
  };
  const Case cases[] = {
      {"2000", true, 2000.0},
      {"1000.5", true, 1000.5},
      {"+1.", true, 1.0},
      {".5", true, 0.5},
      {"-.25", true, -0.25},
      {"1e3", true, 1000.0},
      {"1E+3", true, 1000.0},
      {"2.5e-1", true, 0.25},
      {"9007199254740991", true, 9007199254740991.0},
      // Decimal, and too large for a double: infinity, which every range refuses.
      {"1e400", true, HUGE_VAL},
      {"", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {"e3", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1.5.2", false, 0},
      {"1,5", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"10x", false, 0},
      // What strtod reads and a plain decimal is not.
      {"0x1p4", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"infinity", false, 0},
      {"nan", false, 0},
      {"-nan", false, 0},
  };
  for (const Case& c : cases) {
    double value = -12345.0;
    EXPECT_EQ(readWholeReal(c.text, value), c.taken) << '"' << c.text << '"';
    if (c.taken) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

// The dialogue reads the number at the start of an answer and leaves the rest for the next read.
TEST(NumberGrammar, PrefixLengths) {
  struct Case {
    const char* text;
    size_t integer;
    size_t real;
  };
  const Case cases[] = {
      {"12abc", 2, 2},   {"-3.5x", 2, 4}, {"1e", 1, 1},  {"1e+3+", 1, 4},
      {".5.", 0, 2},     {"0x1p4", 1, 1}, {"+-1", 0, 0}, {"inf", 0, 0},
      {"-.5E-2!", 0, 6}, {"7.e2", 1, 4},  {"", 0, 0},    {"5", 1, 1},
  };
  for (const Case& c : cases) {
    int64_t value = 0;
    EXPECT_EQ(scanInteger(c.text, value), c.integer) << '"' << c.text << '"';
    EXPECT_EQ(decimalRealLength(c.text), c.real) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace enhance
