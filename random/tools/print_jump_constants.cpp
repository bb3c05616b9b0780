// Prints the constants the jumps are built on, as checked in under random/internal/:
//   print-jump-constants step  > random/internal/step_polynomial.inc
//   print-jump-constants chunk > random/internal/standard_chunk_jump.inc
// Both are worked out afresh here (tens of milliseconds); tests/random/sfmt_jump_test.cpp checks
// the checked-in copies against the same work.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "random/internal/block_transition.h"
#include "random/sfmt_jump.h"

namespace {

void printWords(const char* name, const std::vector<uint64_t>& words) {
  std::printf("constexpr uint64_t %s[%zu] = {\n", name, words.size());
  for (size_t i = 0; i < words.size(); ++i)
    std::printf("%s0x%016" PRIx64 ",%s", i % 4 == 0 ? "    " : " ", words[i],
                i % 4 == 3 || i + 1 == words.size() ? "\n" : "");
  std::printf("};\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace enhance;
  const bool step = argc == 2 && std::strcmp(argv[1], "step") == 0;
  const bool chunk = argc == 2 && std::strcmp(argv[1], "chunk") == 0;
  if (!step && !chunk) {
    std::fprintf(stderr, "usage: print-jump-constants step|chunk\n");
    return 2;
  }
  std::printf("// Made by random/tools/print_jump_constants.cpp; tests check it. Do not edit.\n");
  if (step) {
    std::printf(
        "// The characteristic polynomial of one block step, degree %d: the coefficient of x^i is\n"
        "// bit i %% 64 of word i / 64.\n",
        32 * kStateWords);
    printWords("kStepPolynomialWords", internal::findTransitionPolynomial());
  } else {
    std::printf("// x^(156 * (%" PRIu64
                " / 624)) modulo the step polynomial: the jump by one standard chunk.\n",
                kStandardChunkWords);
    printWords("kStandardChunkJumpWords",
               internal::xPowerModulo(internal::makeModulus(internal::findTransitionPolynomial()),
                                      kStandardChunkWords / kStateWords * kStateBlocks));
  }
  return 0;
}
