#include "simulator/analysis/chance_within_both.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "simulator/analysis/compensated_sum.h"
#include "simulator/analysis/until_reached_chain.h"

namespace enhance {
namespace {

constexpr int64_t kNever = INT64_MAX;
// Far below any rounding of an answer; the ends of a range of counts fall under it within some
// 14 standard deviations of its middle, which roughly halves the walk.
constexpr double kNegligible = 1e-40;

// The least coke any life spends before it loses its piece, over the levels a life can start at
// (shortest paths over the levels, prices on the attempts): each lost piece costs at least that.
int64_t leastCokePerLostPiece(const Machine& machine, int32_t start, int32_t target) {
  // toLoss[L]: least coke from L to a failure that loses the piece, without reaching the target.
  int64_t toLoss[kMaxMachineLevels];
  std::fill(toLoss, toLoss + kMaxMachineLevels, kNever);
  for (bool shorter = true; shorter;) {
    shorter = false;
    for (int32_t level = 0; level < target; ++level) {
      const LevelRule& rule = machine.levels[level];
      int64_t best = toLoss[level];
      if (rule.successChance < 1.0) {
        const int64_t next = rule.failureLosesPiece ? 0 : toLoss[rule.levelAfterFailure];
        if (next != kNever) best = std::min(best, rule.cokePerAttempt + next);
      }
      if (rule.successChance > 0.0 && level + 1 < target && toLoss[level + 1] != kNever)
        best = std::min(best, rule.cokePerAttempt + toLoss[level + 1]);
      if (best < toLoss[level]) {
        toLoss[level] = best;
        shorter = true;
      }
    }
  }
  int64_t least = toLoss[start];
  for (int32_t level = 0; level < target; ++level) {
    const LevelRule& rule = machine.levels[level];
    if (rule.failureLosesPiece && rule.successChance < 1.0)
      least = std::min(least, toLoss[rule.levelAfterFailure]);
  }
  return least;
}

struct Walk {
  int32_t target;
  int32_t pieces;              // E: counts 0..E-1 of pieces lost are carried
  int32_t depth;               // coke slots kept: the largest price that fits the budget, + 1
  std::vector<double> mass;    // [slot][level][lost]
  std::vector<int32_t> first;  // [slot][level]: the non-zero range of lost counts
  std::vector<int32_t> last;   // one past it
  std::vector<double> safe;    // [slot][level]: mass that can no longer pass the pieces budget

  std::size_t cell(int32_t slot, int32_t level) const {
    return static_cast<std::size_t>(slot) * static_cast<std::size_t>(target) +
           static_cast<std::size_t>(level);
  }
};

// Adds chance x `from[lo..hi)` into the cell at `to`, `shift` counts of lost pieces higher; what
// would pass the pieces budget leaves the walk.
void pour(Walk& w, const double* from, int32_t lo, int32_t hi, double chance, std::size_t to,
          int32_t shift) {
  const int32_t end = std::min(hi, w.pieces - shift);
  if (lo >= end) return;
  double* into = w.mass.data() + to * static_cast<std::size_t>(w.pieces) + shift;
  for (int32_t n = lo; n < end; ++n) into[n] += chance * from[n];
  w.first[to] = std::min(w.first[to], lo + shift);
  w.last[to] = std::max(w.last[to], end + shift);
}

// The two pours of one cell, a success onward and a failure `shift` counts higher, in one sweep
// over `from`: the walk's most frequent step, and the same sums in the same order as two pours.
// The three cells are distinct: a failure falls below the success's level, and a free attempt
// never fails.
void pourBoth(Walk& w, const double* from, int32_t lo, int32_t hi, double p, std::size_t onward,
              double q, std::size_t back, int32_t shift) {
  const int32_t both = std::min(hi, w.pieces - shift);
  double* __restrict up = w.mass.data() + onward * static_cast<std::size_t>(w.pieces);
  double* __restrict down = w.mass.data() + back * static_cast<std::size_t>(w.pieces) + shift;
  const double* __restrict v = from;
  int32_t n = lo;
  for (; n < both; ++n) {
    up[n] += p * v[n];
    down[n] += q * v[n];
  }
  for (; n < hi; ++n) up[n] += p * v[n];
  w.first[onward] = std::min(w.first[onward], lo);
  w.last[onward] = std::max(w.last[onward], hi);
  if (lo < both) {
    w.first[back] = std::min(w.first[back], lo + shift);
    w.last[back] = std::max(w.last[back], both + shift);
  }
}

// `leastPerLife`: the least coke a replaced piece's life spends before it is lost, or 0 to keep
// every count apart (the table by pieces). Mass whose count, plus every loss the coke left could
// still pay for, stays within the budget is carried as one sum: it needs no counting any more,
// and past the middle of a large coke budget nearly all of it is such. `reachedSafe` gets its
// part of the chance.
BothStatus walkBoth(const Machine& machine, int32_t start, int32_t target, int64_t coke,
                    int32_t pieces, int64_t leastPerLife, CompensatedSum* reachedWithLost,
                    CompensatedSum* reachedSafe, double* setAside) {
  int32_t largestPrice = 0;
  for (int32_t level = 0; level < target; ++level) {
    const LevelRule& rule = machine.levels[level];
    if (rule.cokePerAttempt == 0 && rule.successChance < 1.0) return BothStatus::kFreeFailure;
    if (rule.cokePerAttempt <= coke) largestPrice = std::max(largestPrice, rule.cokePerAttempt);
  }
  Walk w{};
  w.target = target;
  w.pieces = pieces;
  w.depth = largestPrice + 1;
  const int64_t cells = int64_t{w.depth} * target * pieces;
  if (cells > kBothCellLimit) return BothStatus::kTooLarge;
  w.mass.assign(static_cast<std::size_t>(cells), 0.0);
  w.first.assign(static_cast<std::size_t>(w.depth * target), pieces);
  w.last.assign(static_cast<std::size_t>(w.depth * target), 0);
  w.safe.assign(static_cast<std::size_t>(w.depth * target), 0.0);
  *reachedSafe = {};
  const std::size_t origin = w.cell(0, start);
  w.mass[origin * static_cast<std::size_t>(pieces)] = 1.0;
  w.first[origin] = 0;
  w.last[origin] = 1;
  for (int32_t n = 0; n < pieces; ++n) reachedWithLost[n] = {};

  for (int64_t spent = 0; spent <= coke; ++spent) {
    const int32_t slot = static_cast<int32_t>(spent % w.depth);
    // The life in hand may still lose its piece, then each replaced one for leastPerLife coke.
    int64_t safeBelow = -1;
    if (leastPerLife > 0)
      safeBelow = std::max<int64_t>(
          -1, pieces - 1 - (leastPerLife == kNever ? 1 : 1 + (coke - spent) / leastPerLife));
    // Ascending levels: a free attempt (always a success here) feeds the next level of the same
    // slot, which is then still to come.
    for (int32_t level = 0; level < target; ++level) {
      const std::size_t here = w.cell(slot, level);
      int32_t lo = w.first[here];
      int32_t hi = w.last[here];
      double* v = w.mass.data() + here * static_cast<std::size_t>(pieces);
      double safe = w.safe[here];
      w.safe[here] = 0.0;
      for (; lo < hi && lo <= safeBelow; ++lo) safe += v[lo];
      if (lo >= hi && safe == 0.0) continue;
      // Cut only at the ends, and count what is cut: the answer's bound.
      while (lo < hi && v[lo] < kNegligible) *setAside += v[lo++];
      while (hi > lo && v[hi - 1] < kNegligible) *setAside += v[--hi];
      const LevelRule& rule = machine.levels[level];
      const int64_t after = spent + rule.cokePerAttempt;
      if (after <= coke) {
        const int32_t next = static_cast<int32_t>(after % w.depth);
        const double p = rule.successChance;
        const double q = static_cast<double>(failureChance(machine, level));
        if (safe != 0.0) {
          if (p > 0.0) {
            if (level + 1 == target)
              reachedSafe->add(p * safe);
            else
              w.safe[w.cell(next, level + 1)] += p * safe;
          }
          if (p < 1.0) w.safe[w.cell(next, rule.levelAfterFailure)] += q * safe;
        }
        const int32_t shift = rule.failureLosesPiece ? 1 : 0;
        const bool onward = p > 0.0 && level + 1 < target;
        if (p > 0.0 && !onward)
          for (int32_t n = lo; n < hi; ++n) reachedWithLost[n].add(p * v[n]);
        if (onward && p < 1.0 && lo < hi) {
          pourBoth(w, v, lo, hi, p, w.cell(next, level + 1), q,
                   w.cell(next, rule.levelAfterFailure), shift);
        } else {
          if (onward) pour(w, v, lo, hi, p, w.cell(next, level + 1), 0);
          if (p < 1.0) pour(w, v, lo, hi, q, w.cell(next, rule.levelAfterFailure), shift);
        }
      }
      if (w.first[here] < w.last[here]) std::fill(v + w.first[here], v + w.last[here], 0.0);
      w.first[here] = pieces;
      w.last[here] = 0;
    }
  }
  return BothStatus::kExact;
}

}  // namespace

ChanceWithinBoth chanceWithinBoth(const Machine& machine, int32_t start, int32_t target,
                                  int64_t coke, int64_t pieces) {
  if (coke < 0 || pieces < 1) return {BothStatus::kExact, 0.0, 0.0};
  if (coke > kBothCokeLimit) return {BothStatus::kCokeBeyondLimit, 0.0, 0.0};
  const int64_t least = leastCokePerLostPiece(machine, start, target);
  if (pieces > kBothPiecesLimit) {
    // Pieces past what the coke can lose are no limit at all.
    if (least == 0) return {BothStatus::kPiecesBeyondLimit, 0.0, 0.0};
    const int64_t most = least == kNever ? 1 : 1 + coke / least;
    if (most > kBothPiecesLimit) return {BothStatus::kPiecesBeyondLimit, 0.0, 0.0};
    pieces = most;
  }
  std::vector<CompensatedSum> reached(static_cast<std::size_t>(pieces));
  double setAside = 0.0;
  CompensatedSum chance;
  const BothStatus status = walkBoth(machine, start, target, coke, static_cast<int32_t>(pieces),
                                     least, reached.data(), &chance, &setAside);
  for (const CompensatedSum& r : reached) chance.add(r.value());
  if (status != BothStatus::kExact) return {status, 0.0, 0.0};
  return {status, chance.value(), setAside};
}

BothStatus chancesWithinBothByPieces(const Machine& machine, int32_t start, int32_t target,
                                     int64_t coke, int32_t pieces, double* chances,
                                     double* setAside) {
  if (coke > kBothCokeLimit) return BothStatus::kCokeBeyondLimit;
  if (pieces > kBothPiecesLimit) return BothStatus::kPiecesBeyondLimit;
  if (setAside != nullptr) *setAside = 0.0;
  if (pieces < 1) return BothStatus::kExact;  // an empty table
  if (coke < 0) {
    std::fill(chances, chances + pieces, 0.0);
    return BothStatus::kExact;
  }
  std::vector<CompensatedSum> reached(static_cast<std::size_t>(pieces));
  double left = 0.0;
  CompensatedSum none;
  const BothStatus status =
      walkBoth(machine, start, target, coke, pieces, 0, reached.data(), &none, &left);
  if (setAside != nullptr) *setAside = left;
  CompensatedSum chance;
  for (int32_t n = 0; n < pieces; ++n) {
    chance.add(reached[static_cast<std::size_t>(n)].value());
    chances[n] = chance.value();
  }
  return status;
}

}  // namespace enhance
