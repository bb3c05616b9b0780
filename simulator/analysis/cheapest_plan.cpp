#include "simulator/analysis/cheapest_plan.h"

#include <cmath>
#include <limits>

#include "simulator/analysis/absorbing_chain.h"
#include "simulator/analysis/until_reached_chain.h"
#include "simulator/rules/attempt_outcomes.h"

namespace enhance {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
// Costs closer than this (relative) are a tie: a few roundings of the solves, far above a
// long double's 1e-19 and far below any real difference of whole prices.
constexpr long double kTie = 1e-13L;

// States: level L is state L; "the piece just lost at L" is state target + L.
struct Problem {
  const Machine* machine;
  int32_t target;
  long double coke;                   // P
  long double piece;                  // Q
  long double protection;             // R, of one protection item
  long double at[kMaxMachineLevels];  // the price of a +k piece, or -1
};

// Each state's choice: kGoOn, or the level of the piece bought.
struct Policy {
  int32_t choice[kMaxChainStates];
};

struct PolicyChain {
  ChainMoves chain;
  long double cost[kMaxChainMoves];
};

bool losesPieces(const Problem& p, int32_t level) {
  return canLosePieceAt(p.machine->levels[level]);
}

// What the outcome spends on protection: adding 0 leaves a machine without it as it was.
long double itemsPrice(const Problem& p, const AttemptOutcome& out) {
  return out.usesProtection ? p.protection : 0.0L;
}

// Where an outcome of an attempt at `level` leads in the plan's chain: a lost piece to the
// state "just lost at level", where the player chooses what to do.
int32_t planStateAfter(const Problem& p, int32_t level, const AttemptOutcome& out) {
  if (out.losesPiece) return p.target + level;
  return out.kind == Outcome::kSuccess && out.to == p.target ? kLeaves : out.to;
}

void addMove(PolicyChain& c, int32_t from, int32_t to, long double chance, long double cost) {
  if (chance <= 0.0L) return;
  const int32_t m = c.chain.count++;
  c.chain.moves[m] = {from, to, chance};
  c.cost[m] = cost;
}

PolicyChain policyChain(const Problem& p, const Policy& policy) {
  PolicyChain c{};
  const int32_t t = p.target;
  c.chain.states = 2 * t;
  for (int32_t level = 0; level < t; ++level) {
    const LevelRule& rule = p.machine->levels[level];
    const int32_t choice = policy.choice[level];
    if (choice == kGoOn) {
      const long double price = p.coke * static_cast<long double>(rule.cokePerAttempt);
      const AttemptOutcomes o = attemptOutcomes(*p.machine, level);
      for (int32_t i = 0; i < o.count; ++i)
        addMove(c, level, planStateAfter(p, level, o.outcomes[i]), o.outcomes[i].chance,
                price + itemsPrice(p, o.outcomes[i]));
    } else {
      addMove(c, level, choice, 1.0L, p.at[choice]);
    }
    const int32_t lostChoice = policy.choice[t + level];
    if (lostChoice == kGoOn)
      addMove(c, t + level, replacementAfterLossAt(*p.machine, level), 1.0L, p.piece);
    else
      addMove(c, t + level, lostChoice, 1.0L, p.at[lostChoice]);
  }
  return c;
}

void evaluate(const Problem& p, const Policy& policy, long double* value) {
  const PolicyChain c = policyChain(p, policy);
  const SolvedChain solved = solveChain(c.chain);
  long double b[kMaxChainStates] = {};
  for (int32_t m = 0; m < c.chain.count; ++m)
    b[c.chain.moves[m].from] += c.chain.moves[m].chance * c.cost[m];
  solveFor(solved, b, value);
}

// The expected cost of taking `choice` in `state` and then following the values.
long double choiceCost(const Problem& p, const long double* value, int32_t state, int32_t choice) {
  const int32_t t = p.target;
  if (choice != kGoOn) return p.at[choice] + value[choice];
  if (state >= t) return p.piece + value[replacementAfterLossAt(*p.machine, state - t)];
  long double cost = p.coke * static_cast<long double>(p.machine->levels[state].cokePerAttempt);
  // Only outcomes of non-zero chance: 0 x infinity would poison the sum.
  const AttemptOutcomes o = attemptOutcomes(*p.machine, state);
  for (int32_t i = 0; i < o.count; ++i) {
    const int32_t to = planStateAfter(p, state, o.outcomes[i]);
    cost += o.outcomes[i].chance * (itemsPrice(p, o.outcomes[i]) + (to == kLeaves ? 0.0L : value[to]));
  }
  return cost;
}

bool offered(const Problem& p, int32_t state, int32_t choice) {
  if (choice == kGoOn) return true;
  if (p.at[choice] < 0.0L) return false;
  // Buying at or below the level in hand only spends; after a loss any level may be bought.
  return state >= p.target || choice > state;
}

// The first choice, in the order of the tie rule, whose cost is within a tie of the least.
int32_t firstCheapest(const Problem& p, const long double* value, int32_t state,
                      long double* least) {
  long double best = kInfinity;
  for (int32_t choice = kGoOn; choice < p.target; ++choice)
    if (offered(p, state, choice)) {
      const long double cost = choiceCost(p, value, state, choice);
      if (cost < best) best = cost;
    }
  *least = best;
  for (int32_t choice = kGoOn; choice < p.target; ++choice)
    if (offered(p, state, choice) && choiceCost(p, value, state, choice) <= best + kTie * best)
      return choice;
  return kGoOn;
}

// One improvement: a state changes only for a strictly cheaper choice, so the costs fall at every
// step and the iteration ends.
bool improve(const Problem& p, const long double* value, Policy& policy) {
  bool changed = false;
  for (int32_t state = 0; state < 2 * p.target; ++state) {
    if (state >= p.target && !losesPieces(p, state - p.target)) continue;
    long double least = 0.0L;
    const int32_t first = firstCheapest(p, value, state, &least);
    if (std::isinf(least)) continue;
    const long double current = choiceCost(p, value, state, policy.choice[state]);
    if (current > least + kTie * least) {
      policy.choice[state] = first;
      changed = true;
    }
  }
  return changed;
}

Policy defaultPolicy() {
  Policy policy{};
  for (int32_t& choice : policy.choice) choice = kGoOn;
  return policy;
}

}  // namespace

CheapestPlan cheapestPlan(const Machine& machine, int32_t start, int32_t target,
                          const BuyPrices& prices) {
  Problem p{};
  p.machine = &machine;
  p.target = target;
  p.coke = static_cast<long double>(prices.coke);
  p.piece = static_cast<long double>(prices.piece);
  p.protection = static_cast<long double>(prices.protection);
  p.at[0] = p.piece;
  for (int32_t level = 1; level < target; ++level)
    p.at[level] =
        prices.pieceAt[level] < 0 ? -1.0L : static_cast<long double>(prices.pieceAt[level]);

  Policy policy = defaultPolicy();
  long double value[kMaxChainStates];
  evaluate(p, policy, value);
  CheapestPlan plan{};
  plan.defaultCostMean = value[start];
  // Each round strictly lowers some cost, and there are finitely many policies; the cap only
  // guards against ties that roundings could make flicker.
  for (int32_t round = 0; round < 4 * kMaxChainStates && improve(p, value, policy); ++round)
    evaluate(p, policy, value);

  // Ties met on the way may have left a later choice of equal cost: take the first one, unless
  // that loses anything (a loop of zero cost that never reaches the target would).
  Policy tidy = policy;
  for (int32_t state = 0; state < 2 * target; ++state) {
    if (state >= target && !losesPieces(p, state - target)) continue;
    long double least = 0.0L;
    const int32_t first = firstCheapest(p, value, state, &least);
    if (!std::isinf(least)) tidy.choice[state] = first;
  }
  long double tidyValue[kMaxChainStates];
  evaluate(p, tidy, tidyValue);
  bool tidyHolds = true;
  for (int32_t state = 0; state < 2 * target; ++state)
    if (tidyValue[state] > value[state] + kTie * value[state]) tidyHolds = false;
  if (tidyHolds) policy = tidy;

  const PolicyChain c = policyChain(p, policy);
  const SolvedChain solved = solveChain(c.chain);
  long double mean[kMaxChainStates];
  long double variance[kMaxChainStates];
  rewardMoments(c.chain, solved, c.cost, mean, variance);
  plan.reachedSurely = solved.sure[start];
  plan.costMean = mean[start];
  plan.costSd = std::sqrt(variance[start]);
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    plan.atLevel[level] = kGoOn;
    plan.afterLoss[level] = kGoOn;
  }
  for (int32_t level = 0; level < target; ++level) {
    plan.atLevel[level] = policy.choice[level];
    if (losesPieces(p, level)) plan.afterLoss[level] = policy.choice[target + level];
  }
  return plan;
}

}  // namespace enhance
