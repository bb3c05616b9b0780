#include "simulator/command_line/command_line.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "random/sfmt.h"
#include "simulator/command_line/command_line_report.h"
#include "simulator/command_line/parse_command_line.h"
#include "simulator/console/dialogue.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/pass/seeded_pass.h"
#include "simulator/platform/platform.h"
#include "simulator/report/gather_figures.h"
#include "simulator/report/html_report.h"

namespace enhance {
namespace {

// The page goes to a file of the player's choosing; like the report, a write that failed is an
// error, named with the file.
// A page that cannot be written whole leaves the file that was there as it was.
int writeHtmlFile(TextOutput& err, const char* path, const ReportFigures& figures) {
  platform::Replacement replacement;
  errno = 0;
  FILE* file = platform::openReplacement(path, replacement);
  bool written = file && writeHtmlReport(file, figures);
  if (written) {
    written = platform::commitReplacement(replacement, path);
  } else if (file) {
    platform::abandonReplacement(replacement);
  }
  if (written) return 0;
  err.print(TextId::reportFailed, path, std::strerror(errno != 0 ? errno : EIO));
  err.flush();
  return 1;
}

// The report is only as good as its last byte: a write that failed is an error, with one line on
// standard error and status 1, as in the dialogue.
int finishOutput(TextOutput& out, TextOutput& err) {
  if (out.flush()) return 0;
  err.print(TextId::outputFailed, std::strerror(out.error));
  err.flush();
  return 1;
}

// Both budgets at once are answered exactly or not at all: one line naming the limit, status 2.
bool bothRefused(TextOutput& err, const ExactReport& exact) {
  if (!exact.coke.given || !exact.equipment.given || bothAnswered(exact.both)) return false;
  switch (exact.both.status) {
    case BothStatus::kCokeBeyondLimit:
      err.print(TextId::errorBothCokeLimit, static_cast<long long>(kBothCokeLimit));
      break;
    case BothStatus::kPiecesBeyondLimit:
      err.print(TextId::errorBothPiecesLimit, static_cast<long long>(kBothPiecesLimit));
      break;
    case BothStatus::kFreeFailure:
      err.print(TextId::errorBothFreeFailure);
      break;
    case BothStatus::kTooLarge:
      err.print(TextId::errorBothTooLarge, static_cast<long long>(kBothCellLimit));
      break;
    case BothStatus::kExact:
      err.print(TextId::errorBothNotExact, exact.both.setAside, kBothRelativeError);
      break;
  }
  err.print(TextId::usageHint);
  err.flush();
  return true;
}

}  // namespace

int runCommandLine(int argc, char** argv, const CommandLineIo& io) {
  TextOutput out = io.out;
  TextOutput err = io.err;
  CommandLineRequest r;
  if (!parseCommandLine(argc, argv, err, r)) return 2;
  if (r.action == CommandLineAction::kHelp) {
    printHelp(out);
    return 0;
  }
  if (r.action == CommandLineAction::kVersion) {
    out.print(TextId::versionLine);
    return 0;
  }
  if (io.formForced) {
    const TrialLoopForm forced = activeForm<TrialLoopForm>();
    if (const char* reason = formDeclinesMachine(forced, r.machine.machine))
      std::fprintf(err.file,
                   "enhance-sim: ENHANCE_SIM_PATH=%s cannot run this machine (%s); a slower form "
                   "runs it, with the same results\n",
                   formName(forced), reason);
  }
  if (r.action == CommandLineAction::kDialogue)
    return runDialogue({io.in, out, err, io.environment, io.seeds, r.threads, &r.machine});
  const SimulationParameters& p = r.parameters;
  // A dear machine's coke per set can pass what the tally holds: refused before anything runs.
  if (r.action == CommandLineAction::kSimulate && p.countCoke == 1 &&
      !tallyHoldsPass(r.machine.machine, p)) {
    const int32_t most = mostAttemptsTallied(r.machine.machine, p);
    if (most == 0)
      err.print(TextId::errorCokeTallyNone);
    else
      err.print(TextId::errorCokeTallyTooSmall, most);
    err.print(TextId::usageHint);
    err.flush();
    return 2;
  }
  const ExactReport exact = exactReport(r.machine.machine, p, r.coke, r.equipment, r.prices);
  if (bothRefused(err, exact)) return 2;
  if (r.action == CommandLineAction::kExact) {
    writeReport(out, r.format, p, exact, nullptr, r.machine);
    if (const int status = finishOutput(out, err)) return status;
    return r.report ? writeHtmlFile(err, r.report, reportFigures(p, exact, nullptr, r.machine)) : 0;
  }
  // Seeded and run exactly as a dialogue pass, so that --seed t repeats a pass started at t.
  const uint32_t seed = r.seedGiven ? r.seed : io.seeds.seedForPass();
  const PassResultsHolder results = newPassResults();
  const auto scratch = std::make_unique<PassScratch>();
  runSeededPass(theGenerator, r.machine.machine, seed, p, r.threads, *results, *scratch,
                io.environment);
  const SimulationReport simulation{seed, *results};
  writeReport(out, r.format, p, exact, &simulation, r.machine);
  if (const int status = finishOutput(out, err)) return status;
  return r.report ? writeHtmlFile(err, r.report, reportFigures(p, exact, &simulation, r.machine))
                  : 0;
}

}  // namespace enhance
