// A player's log from what only a POSIX system has: a device that never ends and a pipe written
// while it is read. The Linux suite alone runs these (Windows has neither).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "simulator/log_file/player_log.h"

namespace enhance {
namespace {

// Endless bytes and no line end: refused within its first line.
TEST(PlayerLog, AnEndlessDeviceIsRefusedInItsFirstLine) {
  LogCounts counts{};
  std::string message;
  EXPECT_EQ(readLogFile("/dev/zero", kDesignMachine, TextEncoding::Utf8, counts, message),
            LogStatus::Refused);
  EXPECT_EQ(message.rfind("enhance-sim: /dev/zero:1: 行が長すぎます", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

TEST(PlayerLog, ReadsAPipeAsItComes) {
  const std::string fifo = ::testing::TempDir() + "player_log_fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // More than any buffer the reader holds, written while it reads.
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    out << "level,result\n";
    for (int i = 0; i < 100000; ++i) out << (i % 2 ? "8,success\n" : "8,failure\n");
  });
  LogCounts counts{};
  std::string message;
  const LogStatus status =
      readLogFile(fifo.c_str(), kDesignMachine, TextEncoding::Utf8, counts, message);
  writer.join();
  std::remove(fifo.c_str());
  ASSERT_EQ(status, LogStatus::Read) << message;
  ASSERT_EQ(counts.groupCount, 1);
  EXPECT_EQ(counts.groups[0].attempts, 100000);
  EXPECT_EQ(counts.groups[0].successes, 50000);
}

}  // namespace
}  // namespace enhance
