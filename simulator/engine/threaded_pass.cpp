#include "simulator/engine/threaded_pass.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "random/sfmt_jump.h"
#include "simulator/engine/pass_bookkeeping.h"
#include "simulator/engine/set_batches.h"
#include "simulator/engine/tally_entries.h"
#include "simulator/engine/trial_loop.h"

// How the split stays exact. Sets follow one another on one stream: where set k + 1 starts
// depends on where set k ended, and each set takes exactly two words per attempt. The stream is
// cut into chunks; a worker jumps a copy of the generator to its chunk's start and runs sets from
// there as if one began at the boundary. That guess is rarely right, but a run of sets is a
// function of where it starts, so the guessed run and the true one (which starts where the
// previous chunk's true run crossed the boundary) meet at a common set end soon after, and agree
// from there on. The worker tallies its sets into counts a segment (some 2^17 attempts) at a
// time. The merger takes the chunks in stream order, replays the true sets up to the meeting
// point and on to the end of that segment, and adds the later segments' counts: the tallies
// come out as if one thread had added the sets one by one.

namespace enhance {
namespace {

// A run of a chunk's sets tallied together, from a set end on.
struct Segment {
  uint64_t start;  // words from the pass's first word
  size_t firstSet;
  size_t sets;
  int64_t attempts;
  int64_t successfulSets;
  size_t cokeBegin, cokeEnd;  // its entries in the chunk's lists
  size_t piecesBegin, piecesEnd;
  std::unique_ptr<RandomGenerator> generator;  // at its start
  uint64_t end() const { return start + 2 * static_cast<uint64_t>(attempts); }
};

struct Chunk {
  uint64_t start;                  // words from the pass's first word; a guessed set starts here
  uint64_t end;                    // the next chunk's start: the last set ends at or past it
  std::vector<uint16_t> attempts;  // each set's, for the progress calls and the meeting
  std::vector<Segment> segments;
  std::vector<TallyEntry> coke;
  std::vector<TallyEntry> pieces;
  std::unique_ptr<RandomGenerator> after;  // the generator after the chunk's last set
  bool done = false;
};
static_assert(kMaxAttemptsPerSet <= UINT16_MAX, "a chunk holds each set's attempts in 16 bits");

// Attempts a segment holds at least: its replay when the true run meets inside it, and when the
// pass ends inside it, is the merger's share of the work, against its counts' few entries and
// its generator copy (2.5 KiB).
constexpr int64_t kSegmentAttempts = int64_t{1} << 17;

// Successful sets a segment lists one by one before it tallies the rest into counts.
constexpr int64_t kListedSuccesses = 64;

// Where a chunk's sets start: the first whole number of the longest sets at or after its share
// of the stream, so that sets that always run all their attempts (a target out of reach) meet
// at once.
uint64_t chunkStart(uint64_t chunk, uint64_t words, const SimulationParameters& p) {
  const uint64_t longest = 2 * static_cast<uint64_t>(p.attemptsPerSet);
  return (chunk * words + longest - 1) / longest * longest;
}

// The jump by a chunk of other than the standard length (tests split passes finely), kept for
// the next pass with the same length.
std::shared_ptr<const JumpPolynomial> jumpBy(uint64_t words) {
  static std::mutex mutex;
  static std::shared_ptr<const JumpPolynomial> last;
  if (words == kStandardChunkWords)
    return std::shared_ptr<const JumpPolynomial>(&standardChunkJump(),
                                                 [](const JumpPolynomial*) {});
  std::lock_guard lock(mutex);
  if (!last || last->words != words) last = std::make_shared<const JumpPolynomial>(makeJump(words));
  return last;
}

class ThreadedPass {
 public:
  ThreadedPass(const RandomGenerator& seeded, const SimulationParameters& p,
               const TrialLoopTables& loop, int threads, uint64_t words)
      : p_(p),
        loop_(loop),
        chunkWords_(words),
        jump_(jumpBy(chunkWords_)),
        nextStart_(std::make_unique<RandomGenerator>(seeded)),
        window_(2 * static_cast<uint64_t>(threads)) {}
  ThreadedPass(const ThreadedPass&) = delete;
  ThreadedPass& operator=(const ThreadedPass&) = delete;

  // Whichever way the pass ends, no joinable worker outlives it.
  ~ThreadedPass() { stopWorkers(); }

  void startWorkers(int threads) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  }

  void stopWorkers() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    workAvailable_.notify_all();
    chunkDone_.notify_all();
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }

  // Workers start no chunk from `chunks` on until the merger asks for one: chunks past the
  // pass's end are wasted work on a core the pass could use.
  void expectChunks(uint64_t chunks) {
    {
      std::lock_guard lock(mutex_);
      chunkLimit_ = chunks;
    }
    workAvailable_.notify_all();
  }

  // Waits for chunk i (0, 1, ...) and hands it over.
  Chunk& chunk(uint64_t i) {
    std::unique_lock lock(mutex_);
    if (chunkLimit_ <= i) {
      chunkLimit_ = i + 1;
      workAvailable_.notify_all();
    }
    const auto at = static_cast<size_t>(i - firstChunk_);
    chunkDone_.wait(lock, [&] { return chunks_.size() > at && chunks_[at]->done; });
    return *chunks_[at];
  }

  // The merger is past chunk i: its memory can go, and a worker may start a later one.
  void release(uint64_t i) {
    {
      std::lock_guard lock(mutex_);
      while (firstChunk_ <= i) {
        spare_.push_back(std::move(chunks_.front()));
        chunks_.pop_front();
        ++firstChunk_;
      }
    }
    workAvailable_.notify_all();
  }

 private:
  // A chunk from the merger's released ones, emptied: its lists keep their room, so a pass
  // allocates and faults in its chunks' memory once, not once a chunk. Under the lock.
  std::unique_ptr<Chunk> spareChunk() {
    if (spare_.empty()) {
      auto chunk = std::make_unique<Chunk>();
      chunk->after = std::make_unique<RandomGenerator>();
      return chunk;
    }
    std::unique_ptr<Chunk> chunk = std::move(spare_.back());
    spare_.pop_back();
    chunk->attempts.clear();
    chunk->segments.clear();
    chunk->coke.clear();
    chunk->pieces.clear();
    if (!chunk->after) chunk->after = std::make_unique<RandomGenerator>();
    chunk->done = false;
    return chunk;
  }

  void work() {
    auto trace = std::make_unique<LevelTrace>();
    // The worker's own tallies, emptied into each segment's entries.
    const PassResultsHolder tallies = newPassResults();
    resetPassResults(*tallies);
    for (;;) {
      std::unique_lock lock(mutex_);
      workAvailable_.wait(lock, [&] {
        return cancelled_ || (nextChunk_ < firstChunk_ + window_ && nextChunk_ < chunkLimit_);
      });
      if (cancelled_) return;
      const uint64_t i = nextChunk_++;
      chunks_.push_back(spareChunk());
      Chunk& chunk = *chunks_.back();
      *chunk.after = *nextStart_;
      applyJump(*jump_, *nextStart_);  // the next chunk's share, under the lock: in order
      lock.unlock();

      chunk.start = chunkStart(i, chunkWords_, p_);
      chunk.end = chunkStart(i + 1, chunkWords_, p_);
      RandomGenerator& g = *chunk.after;
      jumpAhead(g, chunk.start - i * chunkWords_);  // under one longest set: plain refills
      if (!runChunk(chunk, g, *trace, *tallies)) return;
      lock.lock();
      chunk.done = true;
      lock.unlock();
      chunkDone_.notify_all();
    }
  }

  // Sets from the chunk's start until one ends at or past its end, segment by segment. Chunk 0
  // starts with the true first set; later ones guess. false when cancelled.
  bool runChunk(Chunk& chunk, RandomGenerator& g, LevelTrace& trace, PassResults& tallies) {
    uint64_t position = chunk.start;
    TalliedSet batch[kSetsPerBatch];
    while (position < chunk.end) {
      Segment segment{position, chunk.attempts.size(),
                      0,        0,
                      0,        chunk.coke.size(),
                      0,        chunk.pieces.size(),
                      0,        std::make_unique<RandomGenerator>(g)};
      const int64_t toEnd = static_cast<int64_t>((chunk.end - position + 1) / 2);
      // Each batch stops after the set that reaches the budget.
      for (int64_t budget = std::min(kSegmentAttempts, toEnd); budget > 0;) {
        const int32_t ran = runTalliedSets(g, loop_, trace, batch, kSetsPerBatch, budget);
        for (int32_t k = 0; k < ran; ++k) {
          chunk.attempts.push_back(static_cast<uint16_t>(batch[k].attempts));
          budget -= batch[k].attempts;
          segment.attempts += batch[k].attempts;
          if (!batch[k].reachedTarget) continue;
          // A segment's first few values go straight into its list; only segments of many
          // successful sets (short sets, of few values) touch the worker's tally pages.
          if (++segment.successfulSets <= kListedSuccesses) {
            if (p_.countCoke == 1) chunk.coke.push_back({batch[k].coke, 1});
            if (p_.countEquipment == 1) chunk.pieces.push_back({batch[k].pieces, 1});
          } else {
            countSuccessfulSet(tallies, p_, batch[k].coke, batch[k].pieces);
          }
        }
        if (cancelled_.load(std::memory_order_relaxed)) return false;
      }
      segment.sets = chunk.attempts.size() - segment.firstSet;
      tallies.successfulSets = 0.0;
      drainTally(tallies.coke, 0, chunk.coke);
      drainTally(tallies.equipment, 1, chunk.pieces);
      segment.cokeEnd = chunk.coke.size();
      segment.piecesEnd = chunk.pieces.size();
      position = segment.end();
      chunk.segments.push_back(std::move(segment));
    }
    return true;
  }

  const SimulationParameters& p_;
  const TrialLoopTables& loop_;
  const uint64_t chunkWords_;
  const std::shared_ptr<const JumpPolynomial> jump_;
  std::unique_ptr<RandomGenerator> nextStart_;  // the share of the next chunk to hand out
  const uint64_t window_;                       // chunks ahead of the merger at most

  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable chunkDone_;
  std::deque<std::unique_ptr<Chunk>> chunks_;  // from firstChunk_ on
  std::vector<std::unique_ptr<Chunk>> spare_;
  uint64_t firstChunk_ = 0;
  uint64_t nextChunk_ = 0;
  uint64_t chunkLimit_ = UINT64_MAX;
  std::atomic<bool> cancelled_ = false;
  std::vector<std::thread> workers_;
};

// The true run as far as the merger has taken it: its next set starts `position` words into the
// pass, on `generator`.
struct TrueRun {
  uint64_t position;
  std::unique_ptr<RandomGenerator> generator;
};

// Runs up to `sets` true sets through the bookkeeping, in batches that stop where a progress
// call is due.
void replaySets(TrueRun& run, size_t sets, PassBookkeeping& bookkeeping, PassScratch& scratch) {
  runSetBatches(
      *run.generator, scratch,
      [&] {
        return NextBatch{std::min(static_cast<double>(sets), bookkeeping.setsLeft()),
                         bookkeeping.attemptsUntilProgressCall()};
      },
      [&](const TalliedSet& set) {
        bookkeeping.add(set);
        run.position += 2 * static_cast<uint64_t>(set.attempts);
        --sets;
      });
}

// The first `sets` sets of a segment the pass ends inside, already counted: only their tallies.
void tallyFirstSets(TrueRun& run, Segment& segment, size_t sets, PassBookkeeping& bookkeeping,
                    PassScratch& scratch) {
  run.generator = std::move(segment.generator);
  run.position = segment.start;
  runSetBatches(
      *run.generator, scratch,
      [&] {
        return NextBatch{static_cast<double>(sets), INT64_MAX};
      },
      [&](const TalliedSet& set) {
        bookkeeping.tallyOnly(set);
        run.position += 2 * static_cast<uint64_t>(set.attempts);
        --sets;
      });
}

// Joins a chunk's guessed sets to the true run, counting the sets through the bookkeeping until
// the chunk's or the pass's end: replays true sets from where the run crossed into the chunk
// until one ends where a guessed set starts, and on to the end of that set's segment, whose
// counts hold guessed sets before it; then adds the later segments' counts. A run that overtakes
// all of the chunk's guesses without meeting one goes on into the next chunk.
void stitchChunk(Chunk& chunk, TrueRun& run, PassBookkeeping& bookkeeping, PassScratch& scratch) {
  size_t k = 0;
  uint64_t guessed = chunk.start;  // where the guessed set k starts
  for (;;) {
    while (k < chunk.attempts.size() && guessed < run.position)
      guessed += 2 * static_cast<uint64_t>(chunk.attempts[k++]);
    if (bookkeeping.over()) return;
    if (guessed == run.position && k < chunk.attempts.size()) break;  // met
    if (guessed <= run.position) return;  // the true run has left this chunk's guesses behind
    // Runs that met stay together: a batch that passes the meeting point ends on a guessed
    // set's start too. Nearly fixed-length sets (+0 to +3) may meet only far into the chunk.
    replaySets(run, kSetsPerBatch, bookkeeping, scratch);
  }
  size_t s = 0;

  while (s + 1 < chunk.segments.size() && chunk.segments[s + 1].firstSet <= k) ++s;
  if (chunk.segments[s].firstSet < k) {
    replaySets(run, chunk.segments[s].firstSet + chunk.segments[s].sets - k, bookkeeping, scratch);
    if (bookkeeping.over()) return;
    ++s;
  }
  for (; s < chunk.segments.size(); ++s) {
    Segment& segment = chunk.segments[s];
    const int64_t sets = static_cast<int64_t>(segment.sets);
    const int64_t taken =
        bookkeeping.takeSets(&chunk.attempts[segment.firstSet], sets, segment.attempts);
    if (taken < sets) {
      tallyFirstSets(run, segment, static_cast<size_t>(taken), bookkeeping, scratch);
      return;
    }
    bookkeeping.addTallies(segment.successfulSets, chunk.coke.data() + segment.cokeBegin,
                           segment.cokeEnd - segment.cokeBegin,
                           chunk.pieces.data() + segment.piecesBegin,
                           segment.piecesEnd - segment.piecesBegin);
    run.position = segment.end();
    if (bookkeeping.over()) {
      // Ended with the segment's last set: the generator there is the next one's start.
      run.generator = s + 1 < chunk.segments.size() ? std::move(chunk.segments[s + 1].generator)
                                                    : std::move(chunk.after);
      return;
    }
  }
  run.generator = std::move(chunk.after);
}

}  // namespace

void runSimulationOnThreads(RandomGenerator& g, const Machine& machine,
                            const SimulationParameters& p, const PassPlan& plan,
                            PassResults& results, PassScratch& scratch,
                            PassEnvironment* environment, uint64_t words) {
  const int threads = plan.threads;
  // A record never seeded seeds itself at its first draw, by a rule that knows the record by
  // its address: its copies could not follow.
  if (threads <= 1 || neverSeeded(g)) {
    runSimulation(g, machine, p, plan, results, scratch, environment);
    return;
  }
  PassBookkeeping bookkeeping(p, results, environment);
  bookkeeping.start();
  if (!bookkeeping.over()) {
    const auto seeded = std::make_unique<RandomGenerator>(g);
    prepareTrialLoopTables(scratch.tables, machine, p, plan);
    const uint64_t chunkWords = words > 0 ? words : kStandardChunkWords;
    ThreadedPass pass(*seeded, p, scratch.tables, threads, chunkWords);
    pass.startWorkers(threads);
    TrueRun run{0, std::make_unique<RandomGenerator>(*seeded)};
    for (uint64_t i = 0; !bookkeeping.over(); ++i) {
      stitchChunk(pass.chunk(i), run, bookkeeping, scratch);
      pass.release(i);
      // The chunks the rest of the pass should take, from the sets' length so far, with a
      // little to spare (an environment's stop is not foreseen).
      if (bookkeeping.setsDone() > 0) {
        const double wordsPerSet = static_cast<double>(run.position) / bookkeeping.setsDone();
        const double end = static_cast<double>(run.position) +
                           1.01 * bookkeeping.setsLeft() * wordsPerSet + 2.0 * p.attemptsPerSet;
        pass.expectChunks(static_cast<uint64_t>(end / static_cast<double>(chunkWords)) + 1);
      }
    }
    pass.stopWorkers();
    // Where one thread would have left the generator: after the last set run.
    g = *run.generator;
  }
  bookkeeping.finish();
}

}  // namespace enhance
