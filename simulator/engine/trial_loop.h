// The trial loop behind runSimulation: one set at a time, with its coke and pieces, in the
// fastest form the CPU has. Every form gives the same sets from the same draws, bit for bit;
// tests and benchmarks may force one (formName, forceForm and the rest in
// random/cpu_form_table.h).
#pragma once

#include <cstdint>
#include <iterator>

#include "random/cpu_form_table.h"
#include "random/sfmt.h"
#include "simulator/engine/internal/level_maps.h"
#include "simulator/engine/internal/tallied_set.h"
#include "simulator/engine/internal/trial_loop_forms.h"
#include "simulator/engine/level_trace.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {

// Everything a pass's sets share; prepareTrialLoopTables builds it from the pass's machine and
// parameters.
using internal::prepareTrialLoopTables;
using internal::TrialLoopTables;

using internal::TalliedSet;

// One set, taking exactly the draws runSet takes. `trace` is scratch for the forms that need one.
TalliedSet runTalliedSet(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace);

// Sets one after another into sets[0..], as many calls of runTalliedSet would run them: up to
// `maxSets`, stopping after the set with which their attempts reach `attemptBudget`. Returns the
// sets run. Faster than single calls where sets are short: the fast forms work out the classes
// of a block's draws once, not once a set.
int32_t runTalliedSets(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace,
                       TalliedSet* sets, int32_t maxSets, int64_t attemptBudget);

// From slowest to fastest. kScalar: one attempt after another (any CPU). kAvx2, kAvx512: levels
// moved by composed maps of many draws, with AVX2 byte shuffles or AVX-512 byte permutes.
// kWasmSimd: the same with WebAssembly's 128-bit swizzles, only in the web page's module (where
// the x86 forms never are), and only when the page loaded its SIMD kernel.
enum class TrialLoopForm { kScalar, kAvx2, kAvx512, kWasmSimd };

inline constexpr TrialLoopForm kAllTrialLoopForms[] = {
    TrialLoopForm::kScalar, TrialLoopForm::kAvx2, TrialLoopForm::kAvx512, TrialLoopForm::kWasmSimd};
inline constexpr int32_t kTrialLoopFormCount = static_cast<int32_t>(std::size(kAllTrialLoopForms));

template <>
struct CpuFormsOf<TrialLoopForm> {
  static CpuFormTable<TrialLoopForm, internal::TrialLoopFunction, kTrialLoopFormCount> table;
};

// Runs the forms a CPU whose best trial loop is `form` would run, to compare them: the scalar and
// the AVX2 loop with the fastest refill every x86-64 has (what a CPU without AVX-512 runs), the
// AVX-512 loop with the AVX-512 refill. A form this build or CPU lacks is not taken: the one in
// use stays. Not for use while another thread runs sets.
void forceFormsOfACpuWith(TrialLoopForm form);

// Each form checks, when the tables are built for a machine, whether it can run that machine;
// the scalar form runs every machine. A form that cannot declines, and the next slower one that
// can runs the sets instead (runTalliedSets does this on its own).
//
// Why `form` cannot run the tables' machine; nullptr when it can.
const char* formDeclineReason(TrialLoopForm form, const TrialLoopTables& loop);
// The form that runs the tables' sets: the active one, or the fastest slower one that can.
TrialLoopForm formRunning(const TrialLoopTables& loop);
// Why `form` cannot run `machine` in a pass that counts costs, as formDeclineReason, for a
// program about to run it: for ENHANCE_SIM_PATH naming a form that declines the machine in use.
// nullptr when it can.
const char* formDeclinesMachine(TrialLoopForm form, const Machine& machine);

}  // namespace enhance
