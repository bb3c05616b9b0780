#include "simulator/engine/internal/fourfold_rules.h"

#include "simulator/rules/attempt_outcomes.h"

namespace enhance {
namespace {

// Packs four times the level after failing at L into the field at bit 4L; fields have 3 bits and
// the value's low two bits are zero, so a field's top bit may share bit 4L + 4 with the next.
// Levels up to +15 have fields; +16 shares the field of +0, which is free only if +0 never fails
// or fails to the same level. False when the machine does not fit.
bool makeFailureFields(const Machine& machine, uint64_t& fields) {
  fields = 0;
  if (machine.top > 16) return false;
  for (int32_t level = 0; level <= machine.top; ++level) {
    const int32_t after = machine.levels[level].levelAfterFailure;
    if (4 * after > static_cast<int32_t>(kFailureFieldMask)) return false;
    if (level == 15 && after >= 4) return false;  // +15's field ends at bit 63
  }
  const int32_t topAfter = machine.levels[machine.top].levelAfterFailure;
  const bool zeroNeverFails = machine.levels[0].successChance == 1.0;
  if (machine.top == 16 && !zeroNeverFails && machine.levels[0].levelAfterFailure != topAfter)
    return false;
  const int32_t fielded = machine.top == 16 ? 16 : machine.top + 1;
  for (int32_t level = 0; level < fielded; ++level) {
    const int32_t after = level == 0 && machine.top == 16 && zeroNeverFails
                              ? topAfter
                              : machine.levels[level].levelAfterFailure;
    fields |= uint64_t{4} * static_cast<uint64_t>(after) << (4 * level);
  }
  return true;
}

}  // namespace

bool chancesNeverRise(const Machine& machine) {
  for (int32_t level = 1; level <= machine.top; ++level)
    if (machine.levels[level].successChance > machine.levels[level - 1].successChance) return false;
  return true;
}

void prepareFourfoldRules(FourfoldRules& rules, const Machine& machine) {
  rules.levels = machine.top + 1;
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    const bool used = level <= machine.top;
    // With no counts, as a set starts at the level.
    rules.thresholds[level] =
        used ? drawThresholdsOf(attemptOutcomes(machine, level)).successBelow : 0;
    rules.levelAfterFailure[level] = used ? levelAfterFailureAt(machine.levels[level]) : 0;
  }
  rules.chancesNeverRise = chancesNeverRise(machine);
  rules.failureFieldsFit = makeFailureFields(machine, rules.failureFields);
  for (uint64_t range = 0; range < kDrawRanges; ++range) {
    const int32_t atFirst = levelsSucceededByExactly(rules, range << kDrawRangeShift);
    const int32_t atLast = levelsSucceededByExactly(rules, ((range + 1) << kDrawRangeShift) - 1);
    rules.fourfoldLevels[range] = static_cast<int8_t>(atFirst == atLast ? 4 * atFirst : -1);
  }
}

}  // namespace enhance
