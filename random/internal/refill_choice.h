// The refill form in use, behind the public choice in random/refill_path.h.
#pragma once

#include <cstdint>

namespace enhance::internal {

using RefillFunction = void (*)(uint32_t* state);

// Set before main runs to the fastest form the CPU has.
extern RefillFunction activeRefill;

}  // namespace enhance::internal
