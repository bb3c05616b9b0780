#include "simulator/command_line/command_line.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "random/sfmt.h"
#include "simulator/command_line/command_line_report.h"
#include "simulator/command_line/help.h"
#include "simulator/command_line/output_form.h"
#include "simulator/command_line/parse_command_line.h"
#include "simulator/console/dialogue.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/trial_loop.h"
#include "simulator/pass/seeded_pass.h"
#include "simulator/pass/tally_guard.h"
#include "simulator/platform/platform.h"
#include "simulator/questions/question.h"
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

// Both budgets at once are answered on every machine but one where an attempt that costs no
// coke can fail: there one line says so, status 2.
bool bothRefused(TextOutput& err, const ExactReport& exact) {
  if (!exact.coke.given || !exact.equipment.given || bothAnswered(exact.both)) return false;
  // The texts name the two options, the coke first.
  err.print(TextId::errorBothFreeFailure, question(QuestionId::budgetCoke).option,
            question(QuestionId::budgetEquipment).option);
  err.print(TextId::usageHint);
  err.flush();
  return true;
}

}  // namespace

int runCommandLine(int argc, char** argv, const CommandLineIo& io) {
  TextOutput out = io.out;
  TextOutput err = io.err;
  Answers early = noAnswers();
  readOutputOptions(argc, argv, early);
  out.form = formFor(out.file, out.form, early);
  err.form = formFor(err.file, err.form, early);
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
  // As getopt_long read them, which also takes an option shortened.
  out.form = formFor(out.file, io.out.form, r.answers);
  err.form = formFor(err.file, io.err.form, r.answers);
  if (io.progress) io.progress->form = formFor(io.progress->out, io.progress->form, r.answers);
  if (io.formForced) {
    const TrialLoopForm forced = activeForm<TrialLoopForm>();
    if (const char* reason = formDeclinesMachine(forced, r.machine.machine))
      std::fprintf(err.file,
                   "enhance-sim: ENHANCE_SIM_PATH=%s cannot run this machine (%s); a slower form "
                   "runs it, with the same results\n",
                   formName(forced), reason);
  }
  const Answers& a = r.answers;
  if (r.action == CommandLineAction::kDialogue)
    return runDialogue({io.in, out, err, io.environment, io.seeds, a.threads, &r.machine});
  const SimulationParameters& p = a.parameters;
  // A dear machine's coke per set can pass what the tally holds: refused before anything runs.
  int32_t most = 0;
  const TextId refused =
      r.action == CommandLineAction::kSimulate
          ? cokeTallyRefusal(r.machine.machine, p, kCommandLineTallyTexts, most)
          : TextId::empty;
  if (refused != TextId::empty) {
    err.print(refused, most);
    err.print(TextId::usageHint);
    err.flush();
    return 2;
  }
  const ExactReport exact = exactReportFor(r.machine.machine, a);
  if (bothRefused(err, exact)) return 2;
  if (r.action == CommandLineAction::kExact) {
    writeReport(out, a.format, p, exact, nullptr, r.machine);
    if (const int status = finishOutput(out, err)) return status;
    return a.report ? writeHtmlFile(err, a.report, reportFigures(p, exact, nullptr, r.machine, out.form.language)) : 0;
  }
  // Seeded and run exactly as a dialogue pass, so that --seed t repeats a pass started at t.
  const uint32_t seed = a.seedGiven ? a.seed : io.seeds.seedForPass();
  const PassResultsHolder results = newPassResults();
  const auto scratch = std::make_unique<PassScratch>();
  runSeededPass(theGenerator, r.machine.machine, seed, p, a.threads, *results, *scratch,
                io.environment);
  const SimulationReport simulation{seed, *results};
  writeReport(out, a.format, p, exact, &simulation, r.machine);
  if (const int status = finishOutput(out, err)) return status;
  return a.report ? writeHtmlFile(err, a.report, reportFigures(p, exact, &simulation, r.machine, out.form.language))
                  : 0;
}

}  // namespace enhance
