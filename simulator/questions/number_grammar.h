// The one grammar numbers are read by, in the dialogue, on the command line and on the page
// (docs/number-grammar.md).
#pragma once

#include <cstddef>
#include <cstdint>

namespace enhance {

// An optional sign and decimal digits at the start of `text`: returns how many characters they
// take (0 when there are none) and their value in `value`. A value past 10^17 either way is
// 10^17 with its sign: the whole number is still taken, and every range refuses it.
size_t scanInteger(const char* text, int64_t& value);

// How many characters at the start of `text` make a plain decimal real: an optional sign, digits
// with an optional point (or a point and digits), and an optional exponent, e or E, an optional
// sign and digits. No hexadecimal, no inf or nan.
size_t decimalRealLength(const char* text);

// The whole text as a whole number or a decimal real; false when it is not one (leading or
// trailing white space included).
bool readWholeInteger(const char* text, int64_t& value);
bool readWholeReal(const char* text, double& value);

}  // namespace enhance
