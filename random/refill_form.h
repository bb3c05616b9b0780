// Which form of the block refill the generator uses. Every form gives the same words; the
// fastest one the CPU has is chosen when the program starts, and tests and benchmarks may force
// another to compare them (formName, forceForm and the rest in random/cpu_form_table.h).
#pragma once

#include <cstdint>
#include <iterator>

#include "random/cpu_form_table.h"

namespace enhance {

// From slowest to fastest. kSse2 is the first vector form, kept to measure the others against;
// kSse2XorLast is the fastest that every x86-64 runs.
enum class RefillForm { kPlain, kSse2, kSse2XorLast, kAvx512 };

inline constexpr RefillForm kAllRefillForms[] = {RefillForm::kPlain, RefillForm::kSse2,
                                                 RefillForm::kSse2XorLast, RefillForm::kAvx512};
inline constexpr int32_t kRefillFormCount = static_cast<int32_t>(std::size(kAllRefillForms));

template <>
struct CpuFormsOf<RefillForm> {
  static CpuFormTable<RefillForm, void (*)(uint32_t* state), kRefillFormCount> table;
};

}  // namespace enhance
