#include "random/sfmt_jump.h"

#include <iterator>

#include "random/internal/block_transition.h"

namespace enhance {
namespace {

#include "random/internal/standard_chunk_jump.inc"

// The last `words` (fewer than 624) of a jump, from a seeded record: at most one refill. As with
// nextUint32, the refill waits for the word after the block's last, so index ends in 1..624.
void moveWithinReach(RandomGenerator& g, uint64_t words) {
  const int64_t target = g.index + static_cast<int64_t>(words);
  if (target > kStateWords) {
    refillBlock(g);
    g.index = static_cast<int32_t>(target - kStateWords);
  } else {
    g.index = static_cast<int32_t>(target);
  }
}

// 624 words from any index 1..624 are exactly one refill, which leaves the index alone.
constexpr uint64_t refillsIn(uint64_t words) {
  return words / kStateWords;
}

}  // namespace

void jumpAhead(RandomGenerator& g, uint64_t words) {
  if (refillsIn(words) >= kPlainJumpRefills) {
    applyJump(makeJump(words), g);
    return;
  }
  if (words == 0) return;
  internal::seedIfNeverSeeded(g);
  for (uint64_t i = 0; i < refillsIn(words); ++i) refillBlock(g);
  moveWithinReach(g, words % kStateWords);
}

JumpPolynomial makeJump(uint64_t words) {
  // Below 2^63: 2^64 words are 2^64 / 624 refills.
  const uint64_t steps = refillsIn(words) * kStateBlocks;
  return {words, internal::xPowerModulo(internal::transitionModulus(), steps)};
}

const JumpPolynomial& standardChunkJump() {
  static const JumpPolynomial jump{kStandardChunkWords,
                                   std::vector<uint64_t>(std::begin(kStandardChunkJumpWords),
                                                         std::end(kStandardChunkJumpWords))};
  return jump;
}

void applyJump(const JumpPolynomial& jump, RandomGenerator& g) {
  if (jump.words == 0) return;
  internal::seedIfNeverSeeded(g);
  if (refillsIn(jump.words) > 0) internal::applyToState(jump.coefficients, g.state);
  moveWithinReach(g, jump.words % kStateWords);
}

}  // namespace enhance
