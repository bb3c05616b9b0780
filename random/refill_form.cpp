#include "random/refill_form.h"

#include "random/cpu_features.h"
#include "random/internal/refill.h"

namespace enhance {
namespace {

#if defined(ENHANCE_HAVE_SSE2_REFILL)
#define ENHANCE_SSE2_FORM(function) function  // part of every x86-64
#else
#define ENHANCE_SSE2_FORM(function) nullptr
#endif

constexpr CpuForm<void (*)(uint32_t*)> kRefillForms[kRefillFormCount] = {
    {"plain", nullptr, internal::refillPlain},
    {"sse2", nullptr, ENHANCE_SSE2_FORM(internal::refillSse2)},
    {"sse2-xor-last", nullptr, ENHANCE_SSE2_FORM(internal::refillSse2XorLast)},
    {"avx512", cpuHasAvx512Bw, ENHANCE_X86_64_FORM(internal::refillAvx512)},
};

}  // namespace

constinit CpuFormTable<RefillForm, void (*)(uint32_t*), kRefillFormCount>
    CpuFormsOf<RefillForm>::table{kRefillForms};

namespace {
[[maybe_unused]] const bool theFastestIsChosen = CpuFormsOf<RefillForm>::table.chooseFastest();
}  // namespace

}  // namespace enhance
