#include <cstdlib>
#include <cstring>

#include "random/cpu_features.h"
#include "random/refill_path.h"
#include "simulator/engine/internal/trial_loop_forms.h"
#include "simulator/engine/trial_loop.h"

namespace enhance {
namespace {

internal::TrialLoopFunction formOf(TrialLoopPath path) {
  switch (path) {
    case TrialLoopPath::kScalar:
      return internal::talliedSetsScalar;
    case TrialLoopPath::kAvx2:
#if defined(ENHANCE_HAVE_AVX2_TRIAL_LOOP)
      return cpuHasAvx2() ? internal::talliedSetsAvx2 : nullptr;
#else
      return nullptr;
#endif
    case TrialLoopPath::kAvx512:
#if defined(ENHANCE_HAVE_AVX512_TRIAL_LOOP)
      return cpuHasAvx512Vbmi() ? internal::talliedSetsAvx512 : nullptr;
#else
      return nullptr;
#endif
  }
  return nullptr;
}

TrialLoopPath fastestAvailablePath() {
  TrialLoopPath best = TrialLoopPath::kScalar;
  for (TrialLoopPath path : kAllTrialLoopPaths)
    if (trialLoopPathAvailable(path)) best = path;
  return best;
}

// Constant-initialized to the form every CPU has, so that a pass run by another file's static
// initializers still works before the choice below is made.
constinit TrialLoopPath theActivePath = TrialLoopPath::kScalar;
constinit internal::TrialLoopFunction theActiveForm = internal::talliedSetsScalar;

[[maybe_unused]] const bool theFastestIsChosen = forceTrialLoopPath(fastestAvailablePath());

// The fastest refill among those every x86-64 has.
RefillPath fastestBaselineRefill() {
  RefillPath best = RefillPath::kPlain;
  for (RefillPath path : {RefillPath::kSse2, RefillPath::kSse2XorLast})
    if (refillPathAvailable(path)) best = path;
  return best;
}

}  // namespace

TalliedSet runTalliedSet(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace) {
  TalliedSet set;
  theActiveForm(g, loop, trace, &set, 1, 0);
  return set;
}

int32_t runTalliedSets(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                       TalliedSet* sets, int32_t maxSets, int64_t attemptBudget) {
  return theActiveForm(g, loop, trace, sets, maxSets, attemptBudget);
}

const char* trialLoopPathName(TrialLoopPath path) {
  switch (path) {
    case TrialLoopPath::kScalar:
      return "scalar";
    case TrialLoopPath::kAvx2:
      return "avx2";
    case TrialLoopPath::kAvx512:
      return "avx512";
  }
  return "?";
}

bool trialLoopPathAvailable(TrialLoopPath path) {
  return formOf(path) != nullptr;
}

TrialLoopPath activeTrialLoopPath() {
  return theActivePath;
}

TrialLoopPath fastestTrialLoopPath() {
  return fastestAvailablePath();
}

bool forceTrialLoopPath(TrialLoopPath path) {
  if (!trialLoopPathAvailable(path)) return false;
  theActivePath = path;
  theActiveForm = formOf(path);
  return true;
}

bool applyPathFromEnvironment() {
  const char* value = std::getenv("ENHANCE_SIM_PATH");
  if (value == nullptr) return true;
  if (std::strcmp(value, "scalar") == 0) {
    forceTrialLoopPath(TrialLoopPath::kScalar);
    forceRefillPath(fastestBaselineRefill());
    return true;
  }
  if (std::strcmp(value, "avx2") == 0) {
    forceTrialLoopPath(TrialLoopPath::kAvx2);
    forceRefillPath(fastestBaselineRefill());
    return true;
  }
  if (std::strcmp(value, "avx512") == 0) {
    forceTrialLoopPath(TrialLoopPath::kAvx512);
    forceRefillPath(RefillPath::kAvx512);
    return true;
  }
  return false;
}

}  // namespace enhance
