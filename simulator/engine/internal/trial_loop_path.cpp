#include "random/cpu_features.h"
#include "random/cpu_form_table.h"
#include "random/refill_path.h"
#include "simulator/engine/internal/trial_loop_forms.h"
#include "simulator/engine/trial_loop.h"

namespace enhance {
namespace {

#if defined(ENHANCE_HAVE_AVX2_TRIAL_LOOP)
constexpr internal::TrialLoopFunction kAvx2 = internal::talliedSetsAvx2;
#else
constexpr internal::TrialLoopFunction kAvx2 = nullptr;
#endif
#if defined(ENHANCE_HAVE_AVX512_TRIAL_LOOP)
constexpr internal::TrialLoopFunction kAvx512 = internal::talliedSetsAvx512;
#else
constexpr internal::TrialLoopFunction kAvx512 = nullptr;
#endif

constexpr CpuForm<internal::TrialLoopFunction> kTrialLoopForms[kTrialLoopPathCount] = {
    {"scalar", nullptr, internal::talliedSetsScalar},
    {"avx2", cpuHasAvx2, kAvx2},
    {"avx512", cpuHasAvx512Vbmi, kAvx512},
};

constinit CpuFormTable<TrialLoopPath, internal::TrialLoopFunction, kTrialLoopPathCount>
    theTrialLoopForms{kTrialLoopForms};

[[maybe_unused]] const bool theFastestIsChosen = theTrialLoopForms.chooseFastest();

}  // namespace

TalliedSet runTalliedSet(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace) {
  TalliedSet set;
  theTrialLoopForms.activeFunction()(g, loop, trace, &set, 1, 0);
  return set;
}

int32_t runTalliedSets(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                       TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return theTrialLoopForms.activeFunction()(g, loop, trace, sets, maxSets, attemptBudget);
}

const char* trialLoopPathName(TrialLoopPath path) {
  return theTrialLoopForms.name(path);
}

bool trialLoopPathAvailable(TrialLoopPath path) {
  return theTrialLoopForms.available(path);
}

TrialLoopPath activeTrialLoopPath() {
  return theTrialLoopForms.active();
}

TrialLoopPath fastestTrialLoopPath() {
  return theTrialLoopForms.fastest();
}

bool forceTrialLoopPath(TrialLoopPath path) {
  return theTrialLoopForms.force(path);
}

void forceFormsOfACpuWith(TrialLoopPath path) {
  forceTrialLoopPath(path);
  forceRefillPath(path == TrialLoopPath::kAvx512 ? RefillPath::kAvx512
                                                 : fastestRefillPathUpTo(RefillPath::kSse2XorLast));
}

}  // namespace enhance
