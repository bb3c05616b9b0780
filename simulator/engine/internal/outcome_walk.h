// One set of a machine whose outcomes the level alone does not tell (a destroy chance beside a
// failure, protection in use), attempt by attempt with one draw each, the costs counted on the
// way: the level-trace forms read costs back from the levels, which cannot tell a destruction
// from a failure to the same level.
#pragma once

#include "random/sfmt.h"
#include "simulator/engine/internal/level_maps.h"
#include "simulator/engine/internal/tallied_set.h"

namespace enhance::internal {

TalliedSet walkOutcomes(RandomGenerator& g, const TrialLoopTables& loop);

}  // namespace enhance::internal
