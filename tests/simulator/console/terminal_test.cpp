// Which encoding the program writes in, from whether it writes to a terminal and the locale.
#include "simulator/console/terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace enhance {
namespace {

TEST(Terminal, EncodingFromTerminalAndLocale) {
  constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
  constexpr TextEncoding kCp932 = TextEncoding::Cp932;
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    TextEncoding onTerminal;  // elsewhere (a pipe, a file) always CP932
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, kCp932},
      {nullptr, nullptr, "C", kCp932},
      {nullptr, nullptr, "POSIX", kCp932},
      {nullptr, nullptr, "ja_JP.UTF-8", kUtf8},
      {nullptr, nullptr, "en_US.utf8", kUtf8},
      {nullptr, nullptr, "C.UTF-8", kUtf8},
      {nullptr, nullptr, "de_DE.UTF-8@euro", kUtf8},
      {nullptr, nullptr, "ja_JP.SJIS", kCp932},
      {nullptr, nullptr, "ja_JP.eucJP", kCp932},
      {nullptr, nullptr, "ja_JP", kCp932},
      {nullptr, nullptr, "ja_JP.UTF-16", kCp932},
      {nullptr, nullptr, "ja_JP.UTF", kCp932},
      {nullptr, "UTF-8", nullptr, kUtf8},  // macOS sets LC_CTYPE to a bare codeset
      {"C", nullptr, "ja_JP.UTF-8", kCp932},
      {"ja_JP.UTF-8", nullptr, "C", kUtf8},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", kCp932},
      {nullptr, "C", "ja_JP.UTF-8", kCp932},
      {nullptr, "ja_JP.UTF-8", "C", kUtf8},
      // An empty value counts as unset.
      {"", "", "ja_JP.UTF-8", kUtf8},
      {"", "ja_JP.SJIS", "ja_JP.UTF-8", kCp932},
      {"", "", "", kCp932},
  };
  for (const Case& c : cases) {
    const std::string label = std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") +
                              " LC_CTYPE=" + (c.lcCtype ? c.lcCtype : "(unset)") +
                              " LANG=" + (c.lang ? c.lang : "(unset)");
    EXPECT_EQ(chooseEncoding(true, c.lcAll, c.lcCtype, c.lang), c.onTerminal) << label;
    EXPECT_EQ(chooseEncoding(false, c.lcAll, c.lcCtype, c.lang), kCp932) << label;
  }
}

// With arguments the locale's character set decides, in a pipe too; any other leaves the
// dialogue's choice, passed as `otherwise`.
TEST(Terminal, CommandLineEncodingFromTheCharset) {
  constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
  constexpr TextEncoding kCp932 = TextEncoding::Cp932;
  struct Case {
    const char* charset;
    TextEncoding chosen;  // with CP932 as the dialogue's choice; UTF-8 gives UTF-8 for "other"
    bool decides;
  };
  const Case cases[] = {
      {"UTF-8", kUtf8, true},          // nl_langinfo's name
      {"utf8", kUtf8, true},           // a locale's name for it, when the locale is missing
      {"SHIFT_JIS", kCp932, true},     // glibc's ja_JP.SJIS
      {"SJIS", kCp932, true},          //
      {"CP932", kCp932, true},         //
      {"WINDOWS-31J", kCp932, true},   //
      {"ANSI_X3.4-1968", kCp932, false},  // the C locale
      {"EUC-JP", kCp932, false},
      {"UTF-16", kCp932, false},
      {"", kCp932, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseCommandLineEncoding(c.charset, kCp932), c.chosen) << c.charset;
    EXPECT_EQ(chooseCommandLineEncoding(c.charset, kUtf8), c.decides ? c.chosen : kUtf8)
        << c.charset;
  }
}

}  // namespace
}  // namespace enhance
