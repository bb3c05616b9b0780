// Writes the raw 32-bit output stream of the generator for one seed to standard output, in
// native byte order, until the reader goes away. Feeds statistical test batteries, e.g.
//   sfmt-stream 20240611 | dieharder -a -g 200
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "random/sfmt.h"

namespace {

// Big writes keep the pipe, not the loop, as the limit.
constexpr int kBufferWords = 1 << 16;
uint32_t buffer[kBufferWords];
enhance::RandomGenerator generator;

bool parseSeed(const char* text, uint32_t& seed) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || value > 0xFFFFFFFFull || text[0] == '-')
    return false;
  seed = static_cast<uint32_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t seed = 0;
  if (argc != 2 || !parseSeed(argv[1], seed)) {
    std::fprintf(stderr, "usage: sfmt-stream SEED   (SEED: unsigned 32-bit integer)\n");
    return 2;
  }
  enhance::seedWithInteger(generator, seed);
  for (;;) {
    for (uint32_t& word : buffer) word = enhance::nextUint32(generator);
    if (std::fwrite(buffer, sizeof buffer[0], kBufferWords, stdout) != kBufferWords) return 0;
  }
}
