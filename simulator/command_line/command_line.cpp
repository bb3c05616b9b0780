#include "simulator/command_line/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "random/sfmt.h"
#include "simulator/command_line/command_line_report.h"
#include "simulator/console/dialogue.h"
#include "simulator/engine/engine.h"
#include "simulator/engine/threaded_pass.h"
#include "simulator/platform/platform.h"
#include "simulator/report/html_report.h"
#include "simulator/rules/simulation_parameters.h"

namespace enhance {
namespace {

enum OptionId {
  kStart = 256,  // above every character getopt_long may return
  kTarget,
  kAttempts,
  kSets,
  kCoke,
  kEquipment,
  kSeed,
  kFormat,
  kExact,
  kThreads,
  kReport,
  kHelp,
  kVersion,
};

const option kOptions[] = {
    {"start", required_argument, nullptr, kStart},
    {"target", required_argument, nullptr, kTarget},
    {"attempts", required_argument, nullptr, kAttempts},
    {"sets", required_argument, nullptr, kSets},
    {"coke", no_argument, nullptr, kCoke},
    {"equipment", no_argument, nullptr, kEquipment},
    {"seed", required_argument, nullptr, kSeed},
    {"format", required_argument, nullptr, kFormat},
    {"exact", no_argument, nullptr, kExact},
    {"threads", required_argument, nullptr, kThreads},
    {"report", required_argument, nullptr, kReport},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

const char* optionName(int id) {
  static const char* const kNames[] = {"--start", "--target",    "--attempts", "--sets",
                                       "--coke",  "--equipment", "--seed",     "--format",
                                       "--exact", "--threads",   "--help",     "--version"};
  return kNames[id - kStart];
}

TextId accepted(int id) {
  switch (id) {
    case kStart:
      return TextId::acceptsStart;
    case kTarget:
      return TextId::acceptsTarget;
    case kAttempts:
      return TextId::acceptsAttempts;
    case kSets:
      return TextId::acceptsSets;
    case kSeed:
      return TextId::acceptsSeed;
    case kThreads:
      return TextId::acceptsThreads;
    case kReport:
      return TextId::acceptsReport;
    default:
      return TextId::acceptsFormat;
  }
}

enum class Action { kSimulate, kExact, kDialogue, kHelp, kVersion };

struct Request {
  Action action;
  SimulationParameters parameters;
  bool seedGiven;
  uint32_t seed;
  OutputFormat format;
  int threads;         // 0: as many as the pass gains from
  const char* report;  // the HTML page's path; null for none
};

struct Errors {
  FILE* err;
  TextEncoding encoding;
};

// One line naming what is wrong, then the hint. Always false, for `return fail(...)`.
bool fail(const Errors& e, TextId id, ...) {
  va_list args;
  va_start(args, id);
  vprintText(e.err, e.encoding, id, args);
  va_end(args);
  platform::printFormatted(e.err, "%s", text(TextId::usageHint, e.encoding));
  return false;
}

// The whole argument must be an optional sign and decimal digits, within [low, high].
bool parseInteger(const char* s, int64_t low, int64_t high, int64_t& value) {
  const char* digits = s + (*s == '+' || *s == '-');
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

// A real as the dialogue reads one (strtod, the C locale), but the whole argument.
bool parseSets(const char* s, double& value) {
  if (*s == '\0' || std::isspace(static_cast<unsigned char>(*s))) return false;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // Written so that NaN fails.
  if (*end != '\0' || !(v >= kMinRepetitions && v <= kMaxRepetitions)) return false;
  value = v;
  return true;
}

bool parseValue(const Errors& e, int id, const char* value, Request& r) {
  int64_t v = 0;
  bool ok = true;
  switch (id) {
    case kStart:
      ok = parseInteger(value, kMinInitialLevel, kMaxInitialLevel, v);
      r.parameters.initialLevel = static_cast<int32_t>(v);
      break;
    case kTarget:
      ok = parseInteger(value, kMinTargetLevel, kMaxTargetLevel, v);
      r.parameters.targetLevel = static_cast<int32_t>(v);
      break;
    case kAttempts:
      ok = parseInteger(value, kMinAttemptsPerSet, kMaxAttemptsPerSet, v);
      r.parameters.attemptsPerSet = static_cast<int32_t>(v);
      break;
    case kSets:
      ok = parseSets(value, r.parameters.repetitions);
      break;
    case kSeed:
      ok = parseInteger(value, 0, UINT32_MAX, v);
      r.seed = static_cast<uint32_t>(v);
      r.seedGiven = true;
      break;
    case kThreads:
      ok = parseInteger(value, 1, kMaxThreads, v);
      r.threads = static_cast<int>(v);
      break;
    case kReport:
      ok = *value != '\0';
      r.report = value;
      break;
    case kFormat:
      if (std::strcmp(value, "text") == 0)
        r.format = OutputFormat::kText;
      else if (std::strcmp(value, "json") == 0)
        r.format = OutputFormat::kJson;
      else if (std::strcmp(value, "csv") == 0)
        r.format = OutputFormat::kCsv;
      else
        ok = false;
      break;
  }
  if (ok) return true;
  return fail(e, TextId::errorBadValue, optionName(id), value, text(accepted(id), e.encoding));
}

// The option as typed, without any "=value", for the unknown-option line.
void nameOfUnknown(const char* argument, char* name, size_t size) {
  const size_t length = std::strcspn(argument, "=");
  std::snprintf(name, size, "%.*s", static_cast<int>(length), argument);
}

bool parseCommandLine(int argc, char** argv, const Errors& e, Request& r) {
  r = {Action::kSimulate, {}, false, 0, OutputFormat::kText, 0, nullptr};
  bool seen[kVersion - kStart + 1] = {};
  // 0 starts getopt afresh (the tests parse many command lines in one process); the leading
  // ':' tells a missing value from an unknown option; messages are ours.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int id = getopt_long(argc, argv, ":", kOptions, nullptr);
    if (id == -1) break;
    // A value given to an option that takes none is '?' to glibc and ':' to BSD's getopt_long
    // (MinGW's): the '=' tells them apart.
    const bool valueGiven = id == ':' && std::strchr(argv[optind - 1], '=') != nullptr;
    if (id == ':' && !valueGiven)
      return fail(e, TextId::errorMissingValue, optionName(optopt),
                  text(accepted(optopt), e.encoding));
    if (id == '?' || valueGiven) {
      if (optopt >= kStart) return fail(e, TextId::errorNoValueTaken, optionName(optopt));
      char name[256];
      nameOfUnknown(argv[optind - 1], name, sizeof name);
      return fail(e, TextId::errorUnknownOption, name);
    }
    // --help and --version answer at once, whatever follows them.
    if (id == kHelp || id == kVersion) {
      r.action = id == kHelp ? Action::kHelp : Action::kVersion;
      return true;
    }
    seen[id - kStart] = true;
    if (id == kCoke) r.parameters.countCoke = 1;
    if (id == kEquipment) r.parameters.countEquipment = 1;
    if (id == kExact) r.action = Action::kExact;
    if (optarg && !parseValue(e, id, optarg, r)) return false;
  }
  if (optind < argc) return fail(e, TextId::errorStrayArgument, argv[optind]);
  // --threads alone: the dialogue, on that many threads.
  if (r.action == Action::kSimulate &&
      std::count(std::begin(seen), std::end(seen), true) == seen[kThreads - kStart]) {
    r.action = Action::kDialogue;
    return true;
  }
  if (r.action == Action::kExact)
    for (int id : {kSets, kCoke, kEquipment, kSeed})
      if (seen[id - kStart]) return fail(e, TextId::errorExactWith, optionName(id));
  for (int id : {kStart, kTarget, kAttempts, kSets}) {
    if (id == kSets && r.action == Action::kExact) continue;
    if (!seen[id - kStart])
      return fail(e, TextId::errorMissingOption, optionName(id), text(accepted(id), e.encoding));
  }
  return true;
}

// The page goes to a file of the player's choosing; like the report, a write that failed is an
// error, named with the file.
int writeHtmlFile(const CommandLineIo& io, const char* path, const ReportFigures& figures) {
  errno = 0;
  FILE* file = std::fopen(path, "w");
  bool written = file && writeHtmlReport(file, figures);
  const int error = errno != 0 ? errno : EIO;
  if (file && std::fclose(file) != 0) written = false;
  if (written) return 0;
  printText(io.err, io.errEncoding, TextId::reportFailed, path,
            std::strerror(errno != 0 ? errno : error));
  std::fflush(io.err);
  return 1;
}

// The report is only as good as its last byte: a write that failed is an error, with one line on
// standard error and status 1, as in the dialogue.
int finishOutput(const CommandLineIo& io) {
  errno = 0;
  if (std::fflush(io.out) == 0 && !std::ferror(io.out)) return 0;
  printText(io.err, io.errEncoding, TextId::outputFailed, std::strerror(errno != 0 ? errno : EIO));
  std::fflush(io.err);
  return 1;
}

}  // namespace

int runCommandLine(int argc, char** argv, const CommandLineIo& io) {
  Request r;
  if (!parseCommandLine(argc, argv, {io.err, io.errEncoding}, r)) return 2;
  if (r.action == Action::kHelp) {
    platform::printFormatted(io.out, "%s", text(TextId::helpUsage, io.outEncoding));
    platform::printFormatted(io.out, "%s", text(TextId::helpOptions, io.outEncoding));
    return 0;
  }
  if (r.action == Action::kVersion) {
    platform::printFormatted(io.out, "%s", text(TextId::versionLine, io.outEncoding));
    return 0;
  }
  if (r.action == Action::kDialogue)
    return runDialogue(
        {io.in, io.out, io.outEncoding, io.err, io.errEncoding, io.environment, r.threads});
  const SimulationParameters& p = r.parameters;
  const ExactReport exact = {exactFigures(p.initialLevel, p.targetLevel, p.attemptsPerSet),
                             attemptsForChances(p.initialLevel, p.targetLevel),
                             cokeBudgetsForChances(p.initialLevel, p.targetLevel)};
  if (r.action == Action::kExact) {
    writeReport(io.out, io.outEncoding, r.format, p, exact, nullptr);
    if (const int status = finishOutput(io)) return status;
    return r.report ? writeHtmlFile(io, r.report, reportFigures(p, exact, nullptr)) : 0;
  }
  // Seeded and run exactly as a dialogue pass, so that --seed t repeats a pass started at t.
  const uint32_t seed = r.seedGiven ? r.seed : io.environment.seedForPass();
  const PassResultsHolder results = newPassResults();
  const auto scratch = std::make_unique<PassScratch>();
  resetPassResults(*results);
  seedWithInteger(theGenerator, seed);
  const int threads = r.threads > 0 ? r.threads : defaultPassThreads(p, io.environment);
  runSimulationOnThreads(theGenerator, p, *results, *scratch, &io.environment, threads);
  const SimulationReport simulation{seed, *results};
  writeReport(io.out, io.outEncoding, r.format, p, exact, &simulation);
  if (const int status = finishOutput(io)) return status;
  return r.report ? writeHtmlFile(io, r.report, reportFigures(p, exact, &simulation)) : 0;
}

}  // namespace enhance
