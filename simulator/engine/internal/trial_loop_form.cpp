#include "random/cpu_features.h"
#include "random/refill_form.h"
#include "simulator/engine/trial_loop.h"

namespace enhance {
namespace {

constexpr CpuForm<internal::TrialLoopFunction> kTrialLoopForms[kTrialLoopFormCount] = {
    {"scalar", nullptr, internal::talliedSetsScalar},
    {"avx2", cpuHasAvx2, ENHANCE_X86_64_FORM(internal::talliedSetsAvx2)},
    {"avx512", cpuHasAvx512Vbmi, ENHANCE_X86_64_FORM(internal::talliedSetsAvx512)},
};

}  // namespace

constinit CpuFormTable<TrialLoopForm, internal::TrialLoopFunction, kTrialLoopFormCount>
    CpuFormsOf<TrialLoopForm>::table{kTrialLoopForms};

namespace {
[[maybe_unused]] const bool theFastestIsChosen = CpuFormsOf<TrialLoopForm>::table.chooseFastest();
}  // namespace

TalliedSet runTalliedSet(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace) {
  TalliedSet set;
  CpuFormsOf<TrialLoopForm>::table.activeFunction()(g, loop, trace, &set, 1, 0);
  return set;
}

int32_t runTalliedSets(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                       TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return CpuFormsOf<TrialLoopForm>::table.activeFunction()(g, loop, trace, sets, maxSets,
                                                           attemptBudget);
}

void forceFormsOfACpuWith(TrialLoopForm form) {
  forceForm(form);
  forceForm(form == TrialLoopForm::kAvx512 ? RefillForm::kAvx512
                                           : fastestFormUpTo(RefillForm::kSse2XorLast));
}

}  // namespace enhance
