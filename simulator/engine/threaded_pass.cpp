#include "simulator/engine/threaded_pass.h"

#include <sched.h>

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

#include "analysis/exact_figures.h"
#include "random/sfmt_jump.h"
#include "simulator/engine/trial_loop.h"

// How the split stays exact. Sets follow one another on one stream: where set k + 1 starts
// depends on where set k ended, and each set takes exactly two words per attempt. The stream is
// cut into chunks of a fixed number of words; a worker jumps a copy of the generator to its
// chunk's start and runs sets from there as if one began at the boundary. That guess is rarely
// right, but a run of sets is a function of where it starts, so the guessed run and the true
// one (which starts where the previous chunk's true run crossed the boundary) meet at a common
// set end soon after, and agree from there on. The merger takes the chunks in stream order,
// replays the true sets up to the meeting point, and takes the worker's sets after it: the sets
// are tallied in exactly the order one thread would tally them.

namespace enhance {
namespace {

// What one set did, as far as the pass's results go; eight bytes, as a chunk of short sets
// holds millions.
struct SetRecord {
  int32_t coke;
  int16_t attempts;
  int16_t pieces;  // -1: the target was not reached
  bool reachedTarget() const { return pieces >= 0; }
};
static_assert(kMaxAttemptsPerSet <= INT16_MAX - 1,
              "a set record holds attempts and pieces in 16 bits");

struct Chunk {
  uint64_t start;  // words from the pass's first word
  std::vector<SetRecord> sets;
  std::unique_ptr<RandomGenerator> end;  // the generator after the chunk's last set
  bool done = false;
};

SetRecord recordOf(const TalliedSet& set) {
  SetRecord record{0, static_cast<int16_t>(set.attempts), -1};
  if (set.reachedTarget) {
    record.coke = set.coke;
    record.pieces = static_cast<int16_t>(set.pieces);
  }
  return record;
}

SetRecord runRecordedSet(RandomGenerator& g, const TrialLoopTables& loop, LevelTrace& trace) {
  return recordOf(runTalliedSet(g, loop, trace));
}

// Sets a worker runs between two looks at the cancellation flag.
constexpr int32_t kSetsPerBatch = 256;

// The sets of the pass in stream order, one at a time, with runSimulation's bookkeeping.
class Tallier {
 public:
  Tallier(const SimulationParameters& p, PassResults& results, PassEnvironment* environment)
      : p_(p),
        results_(results),
        environment_(environment),
        attemptsPerCall_(environment ? environment->attemptsPerProgressCall() : INT64_MAX) {}

  // false once the pass is over: all its sets are in, or the environment stopped it.
  bool add(const SetRecord& set) {
    setNumber_ += 1.0;
    if (set.reachedTarget()) countSuccessfulSet(results_, p_, set.coke, set.pieces);
    if ((attemptsSinceCall_ += set.attempts) >= attemptsPerCall_) {
      attemptsSinceCall_ = 0;
      if (!environment_->passProgress(setNumber_)) stopped_ = true;
    }
    return !over();
  }
  bool over() const { return stopped_ || setNumber_ + 1.0 > p_.repetitions; }

 private:
  const SimulationParameters& p_;
  PassResults& results_;
  PassEnvironment* environment_;
  int64_t attemptsPerCall_;
  int64_t attemptsSinceCall_ = 0;
  double setNumber_ = 0.0;
  bool stopped_ = false;
};

// Chunk length in words: long enough that a worker's share dwarfs the replay to the meeting
// point (a few dozen sets), and a whole number of sets of the longest kind, so that sets that
// always run all their attempts (targets out of reach) meet at once.
uint64_t chunkWords(const SimulationParameters& p) {
  const uint64_t wordsPerLongestSet = 2 * static_cast<uint64_t>(p.attemptsPerSet);
  const uint64_t minimum = uint64_t{1} << 25;
  const uint64_t setsPerChunk = std::max<uint64_t>(4096, minimum / wordsPerLongestSet);
  return setsPerChunk * wordsPerLongestSet;
}

// The jump by one chunk, kept for the next pass: passes with the same parameters (the
// dialogue's "same conditions") need the same one, and it takes a few milliseconds to make.
std::shared_ptr<const JumpPolynomial> jumpByChunk(uint64_t words) {
  static std::mutex mutex;
  static std::shared_ptr<const JumpPolynomial> last;
  std::lock_guard lock(mutex);
  if (!last || last->words != words) last = std::make_shared<const JumpPolynomial>(makeJump(words));
  return last;
}

// Where the merge's set-by-set work stops being small beside the sets' own (measured: +0 to +8,
// 15 attempts a set, gained nothing on two threads; +0 to +10, 76 a set, gained 1.4x to 1.9x).
constexpr double kFewestAttemptsPerSetForThreads = 32.0;

class ThreadedPass {
 public:
  ThreadedPass(const RandomGenerator& seeded, const TrialLoopTables& loop, int threads,
               uint64_t words)
      : loop_(loop),
        chunkWords_(words),
        jump_(jumpByChunk(chunkWords_)),
        nextStart_(std::make_unique<RandomGenerator>(seeded)),
        window_(2 * threads) {}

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
    for (std::thread& worker : workers_) worker.join();
  }

  // Waits for chunk i (0, 1, ...) and hands it over.
  Chunk& chunk(uint64_t i) {
    std::unique_lock lock(mutex_);
    const auto at = static_cast<size_t>(i - firstChunk_);
    chunkDone_.wait(lock, [&] { return chunks_.size() > at && chunks_[at]->done; });
    return *chunks_[at];
  }

  // The merger is past chunk i: its memory can go, and a worker may start a later one.
  void release(uint64_t i) {
    {
      std::lock_guard lock(mutex_);
      while (firstChunk_ <= i) {
        chunks_.pop_front();
        ++firstChunk_;
      }
    }
    workAvailable_.notify_all();
  }

 private:
  void work() {
    auto trace = std::make_unique<LevelTrace>();
    for (;;) {
      std::unique_lock lock(mutex_);
      workAvailable_.wait(lock, [&] { return cancelled_ || nextChunk_ < firstChunk_ + window_; });
      if (cancelled_) return;
      const uint64_t i = nextChunk_++;
      chunks_.push_back(std::make_unique<Chunk>());
      Chunk& chunk = *chunks_.back();
      chunk.start = i * chunkWords_;
      chunk.end = std::make_unique<RandomGenerator>(*nextStart_);
      applyJump(*jump_, *nextStart_);  // the next chunk's start, under the lock: in order
      lock.unlock();

      // Sets from the boundary until one ends at or past the next boundary. Chunk 0 starts
      // with the true first set; later ones guess.
      RandomGenerator& g = *chunk.end;
      uint64_t position = chunk.start;
      const uint64_t end = chunk.start + chunkWords_;
      TalliedSet batch[kSetsPerBatch];
      while (position < end) {
        // Each batch stops after the set that reaches the boundary.
        const int32_t ran = runTalliedSets(g, loop_, *trace, batch, kSetsPerBatch,
                                           static_cast<int64_t>((end - position + 1) / 2));
        for (int32_t k = 0; k < ran; ++k) {
          chunk.sets.push_back(recordOf(batch[k]));
          position += 2 * static_cast<uint64_t>(batch[k].attempts);
        }
        if (cancelled_.load(std::memory_order_relaxed)) return;
      }
      lock.lock();
      chunk.done = true;
      lock.unlock();
      chunkDone_.notify_all();
    }
  }

  const TrialLoopTables& loop_;
  const uint64_t chunkWords_;
  const std::shared_ptr<const JumpPolynomial> jump_;
  std::unique_ptr<RandomGenerator> nextStart_;  // where the next chunk to hand out starts
  const uint64_t window_;                       // chunks ahead of the merger at most

  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable chunkDone_;
  std::deque<std::unique_ptr<Chunk>> chunks_;  // from firstChunk_ on
  uint64_t firstChunk_ = 0;
  uint64_t nextChunk_ = 0;
  std::atomic<bool> cancelled_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

int defaultPassThreads(const SimulationParameters& p, const PassEnvironment& environment) {
  cpu_set_t cpus;
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                        ? CPU_COUNT(&cpus)
                        : static_cast<int>(std::thread::hardware_concurrency());
  const uint64_t chunkAttempts = chunkWords(p) / 2;
  if (cores <= 1 ||
      std::floor(p.repetitions) * p.attemptsPerSet < 4.0 * static_cast<double>(chunkAttempts) ||
      environment.attemptsPerProgressCall() < static_cast<int64_t>(chunkAttempts / 64))
    return 1;
  // The merge tallies every set on one thread, at about the cost of a short set's attempts:
  // below a few dozen attempts a set on average, threads only add to it. Below a few chunks'
  // worth of attempts, one thread is as fast.
  const double attemptsPerSet =
      exactFigures(p.initialLevel, p.targetLevel, p.attemptsPerSet).expectedAttempts;
  if (attemptsPerSet < kFewestAttemptsPerSetForThreads ||
      std::floor(p.repetitions) * attemptsPerSet < 4.0 * static_cast<double>(chunkAttempts))
    return 1;
  return cores;
}

void runSimulationOnThreads(RandomGenerator& g, const SimulationParameters& p, PassResults& results,
                            PassScratch& scratch, PassEnvironment* environment, int threads,
                            uint64_t words) {
  // A record never seeded seeds itself at its first draw, by a rule that knows the record by
  // its address: its copies could not follow.
  if (threads <= 1 || neverSeeded(g)) {
    runSimulation(g, p, results, scratch, environment);
    return;
  }
  if (environment) environment->passStarted(std::floor(p.repetitions));
  Tallier tallier(p, results, environment);
  if (!tallier.over()) {
    const auto seeded = std::make_unique<RandomGenerator>(g);
    prepareTrialLoopTables(scratch.tables, p);
    ThreadedPass pass(*seeded, scratch.tables, threads, words > 0 ? words : chunkWords(p));
    pass.startWorkers(threads);

    // The true run: where its next set starts, and the generator there.
    uint64_t position = 0;
    auto truth = std::make_unique<RandomGenerator>(*seeded);
    for (uint64_t i = 0; !tallier.over(); ++i) {
      Chunk& chunk = pass.chunk(i);
      // Replay the true sets until one ends where a guessed set starts, or past the chunk.
      size_t k = 0;
      uint64_t guessed = chunk.start;  // where the guessed set k starts
      for (;;) {
        while (k < chunk.sets.size() && guessed < position)
          guessed += 2 * static_cast<uint64_t>(chunk.sets[k++].attempts);
        if (tallier.over()) break;
        if (guessed == position && k < chunk.sets.size()) break;  // met
        if (guessed <= position) break;  // the true run has left this chunk's guesses behind
        const SetRecord set = runRecordedSet(*truth, scratch.tables, scratch.trace);
        position += 2 * static_cast<uint64_t>(set.attempts);
        tallier.add(set);
      }
      // From the meeting point on, the worker's sets are the true ones.
      if (guessed == position && k < chunk.sets.size()) {
        for (; k < chunk.sets.size() && !tallier.over(); ++k) {
          tallier.add(chunk.sets[k]);
          position += 2 * static_cast<uint64_t>(chunk.sets[k].attempts);
        }
        if (k == chunk.sets.size()) truth = std::move(chunk.end);
      }
      pass.release(i);
    }
    pass.stopWorkers();
    // Where one thread would have left the generator: after the last set run.
    g = *seeded;
    jumpAhead(g, position);
  }
  if (environment) environment->passFinished();
}

}  // namespace enhance
