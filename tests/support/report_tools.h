// The outside tools the report's tests use: Python's html5lib to parse a page strictly and headless
// Chromium to render it. Missing, they skip a test with a message, except under CI (CI set), where
// .ci/run installs them and a missing one fails the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "simulator/report/html_report.h"

namespace enhance::testing {

inline constexpr const char* kPython = "/usr/bin/python3";
inline constexpr const char* kChromium = "/usr/bin/chromium-headless-shell";

inline bool underCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci;
}

inline bool html5libAvailable() {
  return access(kPython, X_OK) == 0 &&
         std::system("/usr/bin/python3 -c 'import html5lib' >/dev/null 2>&1") == 0;
}

inline bool chromiumAvailable() {
  return access(kChromium, X_OK) == 0;
}

// Runs a shell command; its standard output and exit status.
inline std::string commandOutput(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

// A fresh directory under /tmp, removed with everything in it at the end of the scope.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    char pattern[] = "/tmp/enhance-report-XXXXXX";
    const char* made = mkdtemp(pattern);
    path_ = made ? made : "";
  }
  ~TemporaryDirectory() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline bool writeReportFile(const std::string& path, const ReportFigures& figures) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  const bool written = writeHtmlReport(file, figures);
  return std::fclose(file) == 0 && written;
}

}  // namespace enhance::testing

// Skips the test when a tool is missing, or fails it under CI.
#define REQUIRE_TOOL(available, what)                                                      \
  do {                                                                                     \
    if (!(available)) {                                                                    \
      if (::enhance::testing::underCi())                                                   \
        FAIL() << what << " is missing; CI needs it (.ci/run installs it)";                \
      else                                                                                 \
        GTEST_SKIP() << what << " is missing: install it to run this test (.ci/run does)"; \
    }                                                                                      \
  } while (0)

namespace enhance::testing {

inline std::string readFileBytes(const std::string& path) {
  std::string bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

}  // namespace enhance::testing
