// Which form of the block refill the generator uses. Every form gives the same words; the
// fastest one the CPU has is chosen when the program starts, and tests and benchmarks may force
// another to compare them. The choice is a table of CPU forms (random/cpu_form_table.h).
#pragma once

#include <cstdint>
#include <iterator>

namespace enhance {

// From slowest to fastest. kSse2 is the first vector form, kept to measure the others against;
// kSse2XorLast is the fastest that every x86-64 runs.
enum class RefillPath { kPlain, kSse2, kSse2XorLast, kAvx512 };

inline constexpr RefillPath kAllRefillPaths[] = {RefillPath::kPlain, RefillPath::kSse2,
                                                 RefillPath::kSse2XorLast, RefillPath::kAvx512};
inline constexpr int32_t kRefillPathCount = static_cast<int32_t>(std::size(kAllRefillPaths));

const char* refillPathName(RefillPath path);

// Whether this build has the form and this CPU can run it.
bool refillPathAvailable(RefillPath path);

RefillPath activeRefillPath();

// The fastest available path up to `last`, in the order above.
RefillPath fastestRefillPathUpTo(RefillPath last);

// The fastest available path: the one chosen at start.
RefillPath fastestRefillPath();

// Makes every generator refill with `path` from now on; false (and nothing changed) when it is
// not available. Not for use while another thread draws.
bool forceRefillPath(RefillPath path);

}  // namespace enhance
