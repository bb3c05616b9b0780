#include <memory>

#include "random/cpu_features.h"
#include "random/refill_form.h"
#include "simulator/engine/trial_loop.h"

namespace enhance {
namespace {

constexpr CpuForm<internal::TrialLoopFunction> kTrialLoopForms[kTrialLoopFormCount] = {
    {"scalar", nullptr, internal::talliedSetsScalar},
    {"avx2", cpuHasAvx2, ENHANCE_X86_64_FORM(internal::talliedSetsAvx2)},
    {"avx512", cpuHasAvx512Vbmi, ENHANCE_X86_64_FORM(internal::talliedSetsAvx512)},
    {"wasm-simd", ENHANCE_WASM_KERNEL_FORM(internal::wasmSimdKernelLoaded),
     ENHANCE_WASM_KERNEL_FORM(internal::talliedSetsInSimdKernel)},
};

}  // namespace

constinit CpuFormTable<TrialLoopForm, internal::TrialLoopFunction, kTrialLoopFormCount>
    CpuFormsOf<TrialLoopForm>::table{kTrialLoopForms};

namespace {
[[maybe_unused]] const bool theFastestIsChosen = CpuFormsOf<TrialLoopForm>::table.chooseFastest();

internal::ComposedMapsDecline declineOf(TrialLoopForm form, const TrialLoopTables& loop) {
  switch (form) {
    case TrialLoopForm::kAvx512:
    case TrialLoopForm::kAvx2:
    case TrialLoopForm::kWasmSimd:
      return internal::composedMapsDecline(loop);
    case TrialLoopForm::kScalar:
      break;
  }
  return internal::ComposedMapsDecline::None;
}

// The function of the form that runs the tables' sets. A few compares a batch of sets.
internal::TrialLoopFunction functionRunning(const TrialLoopTables& loop) {
  const auto& table = CpuFormsOf<TrialLoopForm>::table;
  if (declineOf(table.active(), loop) == internal::ComposedMapsDecline::None)
    return table.activeFunction();
  return kTrialLoopForms[static_cast<int32_t>(formRunning(loop))].function;
}

}  // namespace

const char* formDeclineReason(TrialLoopForm form, const TrialLoopTables& loop) {
  const internal::ComposedMapsDecline decline = declineOf(form, loop);
  if (decline == internal::ComposedMapsDecline::None) return nullptr;
  return internal::composedMapsDeclineReason(decline);
}

TrialLoopForm formRunning(const TrialLoopTables& loop) {
  int32_t row = static_cast<int32_t>(activeForm<TrialLoopForm>());
  while (row > 0 && (!formAvailable(TrialLoopForm(row)) ||
                     declineOf(TrialLoopForm(row), loop) != internal::ComposedMapsDecline::None))
    --row;
  return TrialLoopForm(row);
}

const char* formDeclinesMachine(TrialLoopForm form, const Machine& machine) {
  // The tables are large for the stack; the machine's part decides, for a pass that counts costs
  // (which a dear machine's coke may decline).
  const auto loop = std::make_unique<TrialLoopTables>();
  prepareTrialLoopTables(*loop, machine, {0, 1, 1, 1.0, 1, 1}, PassPlan{});
  return formDeclineReason(form, *loop);
}

TalliedSet runTalliedSet(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace) {
  TalliedSet set;
  functionRunning(loop)(g, loop, trace, &set, 1, 0);
  return set;
}

int32_t runTalliedSets(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                       TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return functionRunning(loop)(g, loop, trace, sets, maxSets, attemptBudget);
}

void forceFormsOfACpuWith(TrialLoopForm form) {
  if (!forceForm(form)) return;
  forceForm(form == TrialLoopForm::kAvx512 ? RefillForm::kAvx512
                                           : fastestFormUpTo(RefillForm::kSse2XorLast));
}

}  // namespace enhance
