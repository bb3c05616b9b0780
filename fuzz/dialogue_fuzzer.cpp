// libFuzzer target: the whole dialogue, with the fuzzer's bytes as standard input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulator/console/dialogue.h"
#include "support/fake_pass_environment.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "dialogue fuzzer: %s\n", what);
  std::abort();
}

bool contains(const char* haystack, size_t size, const char* needle) {
  return memmem(haystack, size, needle, std::strlen(needle)) != nullptr;
}

// Written in UTF-8, where every ASCII byte is the program's own: the numbers it prints and a
// few ASCII words of its texts, none with a minus sign, "nan" or "inf".
void checkOutput(const char* output, size_t size) {
  require(!std::memchr(output, '-', size), "a negative number was printed");
  require(!contains(output, size, "nan") && !contains(output, size, "inf"),
          "a number that is not finite was printed");
  const char* rateLabel = "成功率：";
  const size_t labelSize = std::strlen(rateLabel);
  for (const char* p = output;
       (p = static_cast<const char*>(memmem(p, size - (p - output), rateLabel, labelSize)));) {
    p += labelSize;
    require(std::strtod(p, nullptr) <= 100.0, "a success rate above 100% was printed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // fmemopen wants a non-empty buffer; the empty input is the end of input at once.
  FILE* in = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::fopen("/dev/null", "r");
  char* output = nullptr;
  size_t outputSize = 0;
  FILE* out = open_memstream(&output, &outputSize);
  require(in && out, "cannot open the streams");

  // A fixed seed, and a few sets a pass (a call after every set): enough to reach the report and
  // both tallies, while a pass of 2^53 sets must not be run here.
  enhance::testing::FakePassEnvironment environment(
      {.seeds = {20261213}, .attemptsPerProgressCall = 1, .stopAfterSets = 4});
  const int status = enhance::runDialogue(
      {in, {out, enhance::TextEncoding::Utf8}, {stderr, enhance::TextEncoding::Utf8}, environment,
       environment});
  std::fclose(in);
  std::fclose(out);

  require(status == 0, "the dialogue did not end with status 0");
  checkOutput(output, outputSize);
  std::free(output);
  return 0;
}
