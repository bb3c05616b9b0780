#include "simulator/analysis/cheapest_plan.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "simulator/analysis/absorbing_chain.h"
#include "simulator/analysis/until_reached_chain.h"
#include "simulator/rules/attempt_outcomes.h"
#include "simulator/rules/machine_states.h"

namespace enhance {
namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
// Costs closer than this (relative) are a tie: a few roundings of the solves, far above a
// long double's 1e-19 and far below any real difference of whole prices.
constexpr long double kTie = 1e-13L;

// States: the machine's states (its levels first, each level its own number); then "the piece
// just lost at level L", numbered states + L. A player chooses at a level with its counters at
// zero and after each loss; at a counter state the plan goes on, so that a plan by level says
// everything it does.
struct Problem {
  const Machine* machine;
  MachineStates states;
  int32_t count;   // machine states
  int32_t target;
  long double coke;                   // P
  long double piece;                  // Q
  long double protection;             // R, of one protection item
  long double at[kMaxMachineLevels];  // the price of a +k piece, or -1
};

// Each state's choice: kGoOn, or the level of the piece bought.
struct Policy {
  std::vector<int32_t> choice;
};

struct PolicyChain {
  ChainMoves chain;
  std::vector<long double> cost;
};

int32_t planStates(const Problem& p) { return p.count + p.states.levels; }

const MachineState& machineState(const Problem& p, int32_t state) {
  return p.states.states[static_cast<std::size_t>(state)];
}

bool losesPieces(const Problem& p, int32_t level) {
  return canLosePieceAt(p.machine->levels[level]);
}

// Whether the player chooses in this state: a level below the target with its counters at zero,
// or a loss at a level below the target.
bool chooses(const Problem& p, int32_t state) {
  if (state >= p.count) return state - p.count < p.target && losesPieces(p, state - p.count);
  return state < p.states.levels && state < p.target;
}

// What the outcome spends on protection: adding 0 leaves a machine without it as it was.
long double itemsPrice(const Problem& p, const AttemptOutcome& out) {
  return out.usesProtection ? p.protection : 0.0L;
}

// Where the i-th outcome of an attempt in `state` leads in the plan's chain: a lost piece to the
// state "just lost at its level", where the player chooses what to do.
int32_t planStateAfter(const Problem& p, int32_t state, int32_t i) {
  const MachineState& s = machineState(p, state);
  const AttemptOutcome& out = s.outcomes.outcomes[i];
  if (out.losesPiece) return p.count + s.level;
  return out.kind == Outcome::kSuccess && out.to == p.target ? kLeaves : s.toState[i];
}

void addMove(PolicyChain& c, int32_t from, int32_t to, long double chance, long double cost) {
  if (chance <= 0.0L) return;
  c.chain.moves.push_back({from, to, chance});
  c.cost.push_back(cost);
}

PolicyChain policyChain(const Problem& p, const Policy& policy) {
  PolicyChain c{};
  c.chain.states = planStates(p);
  // Counter states, then the losses, first; none of them when the machine has no counters.
  c.chain.firstEliminatedEarly = p.count > p.states.levels ? p.states.levels : c.chain.states;
  for (int32_t state = 0; state < p.count; ++state) {
    const MachineState& s = machineState(p, state);
    const int32_t choice = policy.choice[static_cast<std::size_t>(state)];
    if (choice == kGoOn) {
      const long double price = p.coke * static_cast<long double>(p.machine->levels[s.level].cokePerAttempt);
      for (int32_t i = 0; i < s.outcomes.count; ++i)
        addMove(c, state, planStateAfter(p, state, i), s.outcomes.outcomes[i].chance,
                price + itemsPrice(p, s.outcomes.outcomes[i]));
    } else {
      addMove(c, state, choice, 1.0L, p.at[choice]);
    }
  }
  for (int32_t level = 0; level < p.states.levels; ++level) {
    const int32_t lost = p.count + level;
    const int32_t lostChoice = policy.choice[static_cast<std::size_t>(lost)];
    if (lostChoice == kGoOn)
      addMove(c, lost, replacementAfterLossAt(*p.machine, level), 1.0L, p.piece);
    else
      addMove(c, lost, lostChoice, 1.0L, p.at[lostChoice]);
  }
  return c;
}

void evaluate(const Problem& p, const Policy& policy, std::vector<long double>& value) {
  const PolicyChain c = policyChain(p, policy);
  const SolvedChain solved = solveChain(c.chain);
  std::vector<long double> b(static_cast<std::size_t>(c.chain.states), 0.0L);
  for (std::size_t m = 0; m < c.chain.moves.size(); ++m)
    b[c.chain.moves[m].from] += c.chain.moves[m].chance * c.cost[m];
  value.resize(b.size());
  solveFor(solved, b.data(), value.data());
}

// The expected cost of taking `choice` in `state` and then following the values.
long double choiceCost(const Problem& p, const std::vector<long double>& value, int32_t state,
                       int32_t choice) {
  if (choice != kGoOn) return p.at[choice] + value[static_cast<std::size_t>(choice)];
  if (state >= p.count)
    return p.piece + value[static_cast<std::size_t>(replacementAfterLossAt(*p.machine, state - p.count))];
  const MachineState& s = machineState(p, state);
  long double cost = p.coke * static_cast<long double>(p.machine->levels[s.level].cokePerAttempt);
  // Only outcomes of non-zero chance: 0 x infinity would poison the sum.
  for (int32_t i = 0; i < s.outcomes.count; ++i) {
    const int32_t to = planStateAfter(p, state, i);
    cost += s.outcomes.outcomes[i].chance *
            (itemsPrice(p, s.outcomes.outcomes[i]) +
             (to == kLeaves ? 0.0L : value[static_cast<std::size_t>(to)]));
  }
  return cost;
}

bool offered(const Problem& p, int32_t state, int32_t choice) {
  if (choice == kGoOn) return true;
  if (p.at[choice] < 0.0L) return false;
  // Buying at or below the level in hand only spends; after a loss any level may be bought.
  return state >= p.count || choice > state;
}

// The first choice, in the order of the tie rule, whose cost is within a tie of the least.
int32_t firstCheapest(const Problem& p, const std::vector<long double>& value, int32_t state,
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
bool improve(const Problem& p, const std::vector<long double>& value, Policy& policy) {
  bool changed = false;
  for (int32_t state = 0; state < planStates(p); ++state) {
    if (!chooses(p, state)) continue;
    long double least = 0.0L;
    const int32_t first = firstCheapest(p, value, state, &least);
    if (std::isinf(least)) continue;
    int32_t& choice = policy.choice[static_cast<std::size_t>(state)];
    const long double current = choiceCost(p, value, state, choice);
    if (current > least + kTie * least) {
      choice = first;
      changed = true;
    }
  }
  return changed;
}

Policy defaultPolicy(const Problem& p) {
  Policy policy{};
  policy.choice.assign(static_cast<std::size_t>(planStates(p)), kGoOn);
  return policy;
}

}  // namespace

CheapestPlan cheapestPlan(const Machine& machine, int32_t start, int32_t target,
                          const BuyPrices& prices) {
  Problem p{};
  p.machine = &machine;
  p.states = machineStates(machine);
  p.count = static_cast<int32_t>(p.states.states.size());
  p.target = target;
  p.coke = static_cast<long double>(prices.coke);
  p.piece = static_cast<long double>(prices.piece);
  p.protection = static_cast<long double>(prices.protection);
  p.at[0] = p.piece;
  for (int32_t level = 1; level < target; ++level)
    p.at[level] =
        prices.pieceAt[level] < 0 ? -1.0L : static_cast<long double>(prices.pieceAt[level]);

  Policy policy = defaultPolicy(p);
  std::vector<long double> value;
  evaluate(p, policy, value);
  CheapestPlan plan{};
  plan.defaultCostMean = value[start];
  // Each round strictly lowers some cost, and there are finitely many policies; the cap only
  // guards against ties that roundings could make flicker.
  for (int32_t round = 0; round < 4 * planStates(p) && improve(p, value, policy); ++round)
    evaluate(p, policy, value);

  // Ties met on the way may have left a later choice of equal cost: take the first one, unless
  // that loses anything (a loop of zero cost that never reaches the target would).
  Policy tidy = policy;
  for (int32_t state = 0; state < planStates(p); ++state) {
    if (!chooses(p, state)) continue;
    long double least = 0.0L;
    const int32_t first = firstCheapest(p, value, state, &least);
    if (!std::isinf(least)) tidy.choice[static_cast<std::size_t>(state)] = first;
  }
  std::vector<long double> tidyValue;
  evaluate(p, tidy, tidyValue);
  bool tidyHolds = true;
  for (int32_t state = 0; state < planStates(p); ++state) {
    const int32_t level = state >= p.count ? state - p.count : machineState(p, state).level;
    const auto at = static_cast<std::size_t>(state);
    if (level < target && tidyValue[at] > value[at] + kTie * value[at]) tidyHolds = false;
  }
  if (tidyHolds) policy = tidy;

  const PolicyChain c = policyChain(p, policy);
  const SolvedChain solved = solveChain(c.chain);
  std::vector<long double> mean(static_cast<std::size_t>(c.chain.states));
  std::vector<long double> variance(mean.size());
  rewardMoments(c.chain, solved, c.cost.data(), mean.data(), variance.data());
  plan.reachedSurely = solved.sure[start];
  plan.costMean = mean[start];
  plan.costSd = std::sqrt(variance[start]);
  for (int32_t level = 0; level < kMaxMachineLevels; ++level) {
    plan.atLevel[level] = kGoOn;
    plan.afterLoss[level] = kGoOn;
  }
  for (int32_t level = 0; level < target; ++level) {
    plan.atLevel[level] = policy.choice[static_cast<std::size_t>(level)];
    if (losesPieces(p, level))
      plan.afterLoss[level] = policy.choice[static_cast<std::size_t>(p.count + level)];
  }
  return plan;
}

}  // namespace enhance
