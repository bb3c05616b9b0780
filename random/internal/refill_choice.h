// The refill forms' table, behind the public choice in random/refill_path.h.
#pragma once

#include <cstdint>

#include "random/cpu_form_table.h"
#include "random/refill_path.h"

namespace enhance::internal {

using RefillFunction = void (*)(uint32_t* state);

// Its active form is set before main runs to the fastest one the CPU has.
extern CpuFormTable<RefillPath, RefillFunction, kRefillPathCount> refillForms;

}  // namespace enhance::internal
