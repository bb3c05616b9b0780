// The catalogue: every text in both languages, with the same printf conversions in the same
// order, so that a call fills either form alike; the English in plain ASCII, so that it is the
// same bytes in CP932 and UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simulator/texts/texts.h"

namespace enhance {
namespace {

struct Entry {
  const char* name;
  TextId id;
};

const Entry kEntries[] = {
#define TEXT(name, japanese, english) {#name, TextId::name},
#include "simulator/texts/texts.inc"
#undef TEXT
};

// The conversions of a printf format, each as written ("%5.1lf", "%+g"); "%%" is none.
std::vector<std::string> conversions(const char* format) {
  std::vector<std::string> found;
  for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p, '%')) {
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    const size_t length = 1 + std::strspn(p + 1, "-+ #0123456789.hlLqjzt");
    found.emplace_back(p, length + (p[length] != '\0' ? 1 : 0));
    p += length;
  }
  return found;
}

TEST(Catalogue, ConversionsFindTheirTypes) {
  const std::vector<std::string> expected = {"%5.1lf", "%.0lf", "%s", "%+g", "%lld", "%u"};
  EXPECT_EQ(conversions("a %5.1lf%% b %.0lf/%s, %+g %lld%u"), expected);
  EXPECT_TRUE(conversions("100%% sure").empty());
}

TEST(Catalogue, EveryTextHasBothFormsWithTheSameConversions) {
  for (const Entry& e : kEntries) {
    const char* japanese = text(e.id, {TextEncoding::Utf8, Language::Japanese});
    const char* english = text(e.id, {TextEncoding::Utf8, Language::English});
    // Only the one empty text is empty in either language.
    EXPECT_EQ(*japanese == '\0', e.id == TextId::empty) << e.name;
    EXPECT_EQ(*english == '\0', e.id == TextId::empty) << e.name;
    EXPECT_EQ(conversions(japanese), conversions(english)) << e.name;
  }
}

TEST(Catalogue, EnglishIsPlainAsciiAndTheSameBytesInCp932) {
  for (const Entry& e : kEntries) {
    const char* utf8 = text(e.id, {TextEncoding::Utf8, Language::English});
    for (const char* c = utf8; *c; ++c) {
      const auto byte = static_cast<unsigned char>(*c);
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << e.name << " byte " << +byte;
    }
    EXPECT_STREQ(text(e.id, {TextEncoding::Cp932, Language::English}), utf8) << e.name;
  }
}

TEST(Catalogue, JapaneseStaysTheDefault) {
  EXPECT_STREQ(text(TextId::resultRate, TextEncoding::Utf8), "成功率：%.4lf%%\n\n");
  EXPECT_STREQ(text(TextId::resultRate, {TextEncoding::Utf8, Language::English}),
               "Chance of success: %.4lf%%\n\n");
}

}  // namespace
}  // namespace enhance
