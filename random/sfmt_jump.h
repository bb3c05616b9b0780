// Jumping a generator record ahead in its stream without generating the words in between, so
// that one stream can be split among threads exactly: each thread jumps its own copy of the
// record to the start of its chunk.
//
// A jump moves the stream only. The sampler caches are left as they are: the bounded-integer
// sampler's scaled bound depends on the bound alone, and a spare normal deviate waiting in the
// record (hasSpareNormal) is still handed out first; clear hasSpareNormal to drop it.
#pragma once

#include <cstdint>
#include <vector>

#include "random/sfmt.h"

namespace enhance {

// Afterwards g hands out exactly the words it would have handed out after `words` calls of
// nextUint32, and its index and state are what those calls would have left. A record that was
// never seeded is first seeded as nextUint32 would seed it; a jump of 0 leaves it untouched.
// Over fewer than kPlainJumpRefills refills it refills plainly, in at most a few milliseconds;
// further it costs a makeJump and an applyJump, 3 to 16 ms (and the first in a process about
// 10 ms more, for the polynomial every jump is reduced by).
void jumpAhead(RandomGenerator& g, uint64_t words);

// From this many refills (624 words each) on, jumpAhead prepares a jump rather than refilling:
// there the two cost about the same.
inline constexpr uint64_t kPlainJumpRefills = 8192;

// A jump by a fixed number of words (any number, not only whole refills), worked out once and
// applied to any number of records.
struct JumpPolynomial {
  uint64_t words;
  // x^(156 * (words / 624)) modulo the characteristic polynomial of one block step.
  std::vector<uint64_t> coefficients;
};

// Any number of words; 1 to 15 ms, growing with the logarithm of the distance.
JumpPolynomial makeJump(uint64_t words);

// The chunk a threaded pass splits its stream into (2^25 words, 2^24 draws), and the jump over
// it, checked in (standard_chunk_jump.inc): no process spends milliseconds preparing it.
inline constexpr uint64_t kStandardChunkWords = uint64_t{1} << 25;
const JumpPolynomial& standardChunkJump();

// The same as jumpAhead(g, jump.words), in about 1.5 ms, for a jump from makeJump. Safe to call
// from several threads at once on different records.
void applyJump(const JumpPolynomial& jump, RandomGenerator& g);

}  // namespace enhance
