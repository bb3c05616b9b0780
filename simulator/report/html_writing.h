// Appending to a page being built in memory: formatted numbers, the program's texts (escaped for
// HTML), and the figures in the forms the report shows them.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/texts/texts.h"

namespace enhance {

// printf into the page, as is: for markup and numbers.
void appendf(std::string& page, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The language of the page being drawn, for as long as this lives: the drawing code, many calls
// deep, asks for its texts by id alone. One page at a time, on one thread; Japanese outside.
class PageLanguage {
 public:
  explicit PageLanguage(Language language);
  ~PageLanguage();
  PageLanguage(const PageLanguage&) = delete;
  PageLanguage& operator=(const PageLanguage&) = delete;

 private:
  Language outer_;
};

// How the page being drawn writes the program's texts: UTF-8, in its language.
TextForm pageForm();

// One of the program's texts in UTF-8, its printf conversions filled in, escaped for HTML.
void appendText(std::string& page, TextId id, ...);

// Text escaped for HTML: & < > " become references.
void appendEscaped(std::string& page, const char* text);

// 1234567 as "1,234,567".
std::string groupedInteger(int64_t value);

// A fraction as a percentage with `decimals` decimals: 0.70600 as "70.6000%" for 4; NaN, a
// figure that could not be computed, as the text that says so.
std::string percentText(double fraction, int decimals);

}  // namespace enhance
