// What the program asks of the system, on whichever system the suite runs (Linux, or Windows
// under Wine).
#include "simulator/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/memory_stream.h"

namespace enhance {
namespace {

TEST(Platform, ZeroedPagesAreZeroAlignedAndWritable) {
  constexpr size_t kBytes = 3 * 4096 + 100;
  auto* pages = static_cast<unsigned char*>(platform::allocateZeroedPages(kBytes));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pages) % 4096, 0u);
  size_t nonZero = 0;
  for (size_t i = 0; i < kBytes; ++i) nonZero += pages[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  pages[kBytes - 1] = 1;
  platform::freeZeroedPages(pages, kBytes);
}

// A file is no terminal: no width, no UTF-8 of its own, and the exact bytes written to it.
TEST(Platform, AFileIsNoTerminalAndGetsTheBytesAsTheyAre) {
  testing::OutputStream out;
  EXPECT_FALSE(platform::isTerminal(out.get()));
  EXPECT_EQ(platform::terminalColumns(out.get()), 0);
  EXPECT_FALSE(platform::terminalTakesUtf8(out.get()));
  const std::string cp932 = "\x95\x5c\x8e\x9a\n";  // "表字": a trail byte 0x5C
  EXPECT_EQ(platform::printFormatted(out.get(), "\r%s%d\n", cp932.c_str(), 42), 9);
  EXPECT_EQ(out.contents(), "\r" + cp932 + "42\n");
}

TEST(Platform, CoresAndTheClock) {
  EXPECT_GE(platform::usableCores(), 1);
  const double before = platform::steadySeconds();
  double after = before;
  for (int i = 0; i < 1000000 && after == before; ++i) after = platform::steadySeconds();
  EXPECT_GT(after, before);
  EXPECT_LT(after - before, 1.0);
}

}  // namespace
}  // namespace enhance
