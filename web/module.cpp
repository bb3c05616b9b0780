// What the page asks of the program, as plain C functions for its scripts: the texts, the
// questions of its form, and its requests. A request is the form's answers in one JSON object,
// read through the questions' rows as the command line reads its options; the module answers
// with one JSON object: the refusals, or the figures of the exact analysis or of a seeded pass run
// in slices (so that a worker can show its progress and stop it between two). Every figure is
// written by the command line's own report code, so the page shows the same digits as
// `enhance-sim --seed`.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "random/sfmt.h"
#include "simulator/analysis/exact_report.h"
#include "simulator/engine/engine.h"
#include "simulator/log_file/player_log.h"
#include "simulator/pass/sliced_pass.h"
#include "simulator/pass/tally_guard.h"
#include "simulator/questions/answers.h"
#include "simulator/questions/question.h"
#include "simulator/report/chance_chart.h"
#include "simulator/report/cost_chart.h"
#include "simulator/report/gather_figures.h"
#include "simulator/report/html_writing.h"
#include "simulator/report/json_report.h"
#include "simulator/report/until_reached_chart.h"
#include "simulator/report/simulation_report.h"
#include "simulator/report/tallies.h"
#include "simulator/report/text_report.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/formatted_text.h"
#include "simulator/rules_file/machine_settling.h"
#include "simulator/rules_file/rules_file.h"
#include "simulator/texts/text_output.h"
#include "simulator/texts/texts.h"

namespace enhance {
namespace {

using Json = nlohmann::ordered_json;
// Every text in UTF-8, in the page's language (web_set_language).
TextForm theForm{TextEncoding::Utf8};

// The last answer handed to the page; valid until the next call.
std::string answer;

// Written to never throw: text that is not UTF-8 (none of the program's is) would come out
// replaced rather than stop the module.
const char* answerOf(const Json& object) {
  answer = object.dump(-1, ' ', false, Json::error_handler_t::replace);
  return answer.c_str();
}

// A line of the program without its newline, as the page shows it under a field.
std::string lineOf(std::string line) {
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// ---- The request ----

// One answer as the page sends it: its question's name and its texts, sent as a list or alone.
struct SentAnswer {
  std::string name;
  std::vector<std::string> texts;
  bool list;
};

// A reader of the one shape of JSON the page sends, {"name": "text" or ["text", ...], ...}, as
// JSON.stringify writes it: nlohmann's parser would add some 23 KB to a page held under 600 KB.
class SentReader {
 public:
  explicit SentReader(const char* json) : at_(json) {}

  // false, with nothing read, for anything else.
  bool read(std::vector<SentAnswer>& out) {
    out.clear();
    if (!take('{')) return false;
    if (take('}')) return atEnd();
    do {
      SentAnswer sent{{}, {}, false};
      if (!string(sent.name) || !take(':')) return fail(out);
      if (take('[')) {
        sent.list = true;
        if (!take(']')) {
          do {
            if (!string(sent.texts.emplace_back())) return fail(out);
          } while (take(','));
          if (!take(']')) return fail(out);
        }
      } else if (!string(sent.texts.emplace_back())) {
        return fail(out);
      }
      out.push_back(std::move(sent));
    } while (take(','));
    return take('}') && atEnd() ? true : fail(out);
  }

 private:
  void space() {
    while (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r') ++at_;
  }
  bool take(char c) {
    space();
    if (*at_ != c) return false;
    ++at_;
    return true;
  }
  bool atEnd() {
    space();
    return *at_ == '\0';
  }
  static bool fail(std::vector<SentAnswer>& out) {
    out.clear();
    return false;
  }
  // Four hex digits of a \u escape.
  bool unit(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *at_++;
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    return true;
  }
  static void putUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  bool string(std::string& out) {
    if (!take('"')) return false;
    for (;;) {
      const char c = *at_++;
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;  // the end, or a bare control
      if (c != '\\') {
        out += c;
        continue;
      }
      const char escaped = *at_++;
      static const char kPlain[] = "\"\\/bfnrt";
      static const char kMeant[] = "\"\\/\b\f\n\r\t";
      if (const char* found = escaped ? std::strchr(kPlain, escaped) : nullptr) {
        out += kMeant[found - kPlain];
        continue;
      }
      uint32_t code = 0;
      if (escaped != 'u' || !unit(code)) return false;
      // A surrogate pair is one character; a lone surrogate is none, written as U+FFFD.
      if (code >= 0xD800 && code < 0xDC00 && at_[0] == '\\' && at_[1] == 'u') {
        const char* pair = at_;
        at_ += 2;
        uint32_t low = 0;
        if (unit(low) && low >= 0xDC00 && low < 0xE000)
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        else
          at_ = pair;
      }
      putUtf8(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
    }
  }

  const char* at_;
};

// The page's questions: the rows it has a field for.
bool onThePage(const Question& q) {
  return q.label != TextId::empty;
}

// A switch on the command line; 0 or 1 on the page.
bool isSwitch(const Question& q) {
  return q.kind == QuestionKind::kYesNo && !q.valueName;
}

// Which answers a request is read for: the exact figures take none of a pass's own, as
// `enhance-sim --exact` takes none.
enum class ReadFor { kExact, kPass };

// The form's answers read into the command line's record and the machine they settle, with a
// refusal for each field that is not taken.
struct Request {
  std::vector<SentAnswer> given;  // the answers as sent
  std::deque<std::string> texts;  // every answer's text: the answers point into them
  std::vector<std::pair<const char*, const Question*>> owners;  // each text's question
  std::vector<const Question*> answered;                        // the questions given
  Answers answers;
  MachineInUse machine;
  Json refusals;  // {name: the line under its field}
};

void refuseWith(Request& r, const Question& q, const std::string& line) {
  if (!r.refusals.contains(q.option)) r.refusals[q.option] = lineOf(line);
}

// The command line's words for a value the question does not take: what it accepts on the
// machine in use.
void refuse(Request& r, const Question& q) {
  const std::string accepts = acceptsOnMachine(q, r.machine.machine, theForm);
  refuseWith(r, q, formattedText(theForm, TextId::pageInvalid, accepts.c_str()));
}

const Question* ownerOf(const Request& r, const char* text) {
  for (const auto& [owned, q] : r.owners)
    if (owned == text) return q;
  return nullptr;
}

// The question's texts as sent: a string, or for a repeatable question a list of them; blanks
// are not given. false for a list sent to a question asked once.
bool textsOf(Request& r, const Question& q, std::vector<const char*>& out) {
  const auto found = std::find_if(r.given.begin(), r.given.end(),
                                  [&q](const SentAnswer& sent) { return sent.name == q.option; });
  if (found == r.given.end()) return true;
  if (found->list && !(q.roles & kRepeatable)) return false;
  for (const std::string& text : found->texts) {
    if (text.empty()) continue;
    r.texts.push_back(text);
    out.push_back(r.texts.back().c_str());
    r.owners.emplace_back(out.back(), &q);
  }
  return true;
}

// Lands each text as the command line lands each option given. A switch is read by its row's
// form first: 1 lands it, 0 leaves it off as a switch not given does.
bool landAll(const Question& q, const Machine& machine, const std::vector<const char*>& texts,
             Answers& answers) {
  for (const char* text : texts) {
    if (isSwitch(q)) {
      double on = 0.0;
      if (!readAnswerOnMachine(q, machine, text, on)) return false;
      if (on == 0.0) continue;
    }
    if (!landAnswer(q, machine, text, answers)) return false;
  }
  return true;
}

// The machine from the rules file's text and the event's bonus, as --rules and the bonus settle
// it. A refused file leaves the built-in machine, and no bonus meant for the file's.
void settle(Request& r, const char* rulesName) {
  NamedMachine named;
  std::string message;
  const char* rules = r.answers.rules;
  if (rules && readRulesText(rules, std::strlen(rules), rulesName, theForm, named, message) !=
                   RulesFileStatus::Read) {
    refuseWith(r, *ownerOf(r, rules), message);
    return;
  }
  if (settleMachineInUse(rules ? &named : nullptr, r.answers.bonus, theForm, r.machine, message))
    return;
  // The bonus as a whole is at fault: each of its questions given says so.
  for (const Question* q : r.answered) {
    if (q->kind != QuestionKind::kRealBonus) continue;
    if (message.empty())
      refuse(r, *q);
    else
      refuseWith(r, *q, message);
  }
}

// The player's log from its text, read against the machine in use as --log reads its file.
void readLog(Request& r, const char* logName) {
  const char* log = r.answers.log;
  if (!log) return;
  std::string message;
  if (readLogText(log, std::strlen(log), logName, r.machine.machine, theForm, r.answers.logCounts,
                  message) != LogStatus::Read)
    refuseWith(r, *ownerOf(r, log), message);
}

// Reads the page's answers (`answersJson`: {name: text, or a list of texts for a repeatable
// question}) in the command line's order: every answer but the levels first, on any machine;
// then the machine they settle; then the levels, whose range follows its top; then the pieces
// for sale, held to the target; last the player's log, read against the machine. A question
// needed and not given is refused like a bad value. `rulesName` and `logName` name the rules
// file and the log in their messages.
void readRequest(const char* answersJson, const char* rulesName, const char* logName,
                 ReadFor readFor, Request& r) {
  // A request not of that shape gives no answer.
  SentReader(answersJson).read(r.given);
  r.texts.clear();
  r.owners.clear();
  r.answered.clear();
  r.answers = noAnswers();
  r.machine = builtInMachine();
  r.refusals = Json::object();
  const unsigned needed = readFor == ReadFor::kPass ? kNeededToSimulate : kNeededForExact;
  std::vector<std::pair<const Question*, std::vector<const char*>>> levels;
  for (const Question& q : questions()) {
    if (!onThePage(q) || (readFor == ReadFor::kExact && (q.roles & kNotWithExact))) continue;
    std::vector<const char*> texts;
    if (!textsOf(r, q, texts)) {
      refuse(r, q);
      continue;
    }
    if (!texts.empty()) r.answered.push_back(&q);
    if (q.kind == QuestionKind::kLevel) {
      levels.emplace_back(&q, std::move(texts));
    } else if (texts.empty()) {
      if (q.roles & needed) refuse(r, q);
    } else if (!landAll(q, r.machine.machine, texts, r.answers)) {
      refuse(r, q);
    }
  }
  settle(r, rulesName);
  bool levelsTaken = true;
  for (const auto& [q, texts] : levels) {
    const bool taken =
        texts.empty() ? !(q->roles & needed) : landAll(*q, r.machine.machine, texts, r.answers);
    if (!taken) refuse(r, *q);
    levelsTaken = levelsTaken && taken;
  }
  readLog(r, logName);
  // Without the levels there is no target to hold the pieces to.
  if (!levelsTaken) return;
  if (const char* unfit = buysFitTheTarget(r.answers)) refuse(r, *ownerOf(r, unfit));
  playAsAnswered(r.machine, r.answers);
}

Json refusalsAnswer(const Request& r) {
  Json reply;
  reply["refusals"] = r.refusals;
  return reply;
}

// ---- The figures ----

// The report in one of the command line's forms, through a memory stream as the command line
// writes it to standard output.
template <typename Write>
std::string reportText(Write write) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  if (!out) return {};
  TextOutput text{out, theForm, 0};
  write(text);
  std::fclose(out);
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

// A share as the page leads with it; NaN, which the report says cannot be given exactly, in its
// words.
std::string percent(double share) {
  if (std::isnan(share)) return text(TextId::valueNotExact, theForm);
  char written[64];
  std::snprintf(written, sizeof written, "%.4f%%", share * 100.0);
  return written;
}

std::string fourPlaces(long double amount) {
  char written[64];
  std::snprintf(written, sizeof written, "%.4f", static_cast<double>(amount));
  return written;
}

// A budget as the page's answer names it: its digits in groups of three.
std::string grouped(int64_t amount) {
  std::string digits = std::to_string(amount);
  const size_t first = digits[0] == '-' ? 1 : 0;
  for (size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The answers the page leads with, as label and value: the chance; within each budget given,
// and both; the cost, and the cheapest plan's when it buys something cheaper than going on.
Json leadLines(const ExactReport& exact) {
  Json lines = Json::array();
  const auto line = [&lines](const std::string& label, const std::string& value) {
    lines.push_back({{"label", label}, {"value", value}});
  };
  line(text(TextId::pageAnswerChance, theForm), percent(exact.figures.successProbability));
  const std::string coke = grouped(exact.coke.amount);
  const std::string pieces = grouped(exact.equipment.amount);
  if (exact.coke.given)
    line(formattedText(theForm, TextId::pageAnswerCoke, coke.c_str()),
         percent(exact.chanceWithinCoke));
  if (exact.equipment.given)
    line(formattedText(theForm, TextId::pageAnswerEquipment, pieces.c_str()),
         percent(exact.chanceWithinEquipment));
  if (exact.coke.given && exact.equipment.given)
    line(formattedText(theForm, TextId::pageAnswerBoth, coke.c_str(), pieces.c_str()),
         percent(bothAnswered(exact.both) ? exact.both.chance : NAN));
  if (exact.asked.given) {
    line(text(TextId::pageAnswerCost, theForm), fourPlaces(exact.cost.costMean));
    if (exact.plan.costMean < exact.plan.defaultCostMean)
      line(text(TextId::pageAnswerPlanCost, theForm), fourPlaces(exact.plan.costMean));
  }
  return lines;
}

// {"json": the report object, as the exact bytes `enhance-sim --format json` writes, "exactText"
// and (after a pass) "passText": the text report's two parts, "lead": the answers the page leads
// with, [{"label", "value"}, ...], and the charts' SVG}. chartWidth 0: no charts, for the figures
// alone as fast as they come.
const char* describe(const MachineInUse& machine, const Answers& a,
                     const SimulationReport* simulation, double chartWidth) {
  const SimulationParameters& p = a.parameters;
  const ExactReport exact = exactReportFor(machine.machine, a);
  Json reply;
  reply["json"] =
      reportText([&](TextOutput& out) { writeJsonReport(out, p, exact, simulation, machine); });
  // The exact part as `enhance-sim --exact` writes it, whether or not a pass ran.
  reply["exactText"] =
      reportText([&](TextOutput& out) { writeTextReport(out, p, exact, nullptr, machine); });
  if (simulation)
    reply["passText"] =
        reportText([&](TextOutput& out) { writePassText(out, p, exact, *simulation); });
  reply["lead"] = leadLines(exact);
  if (chartWidth <= 0.0) return answerOf(reply);
  const ReportFigures figures = reportFigures(p, exact, simulation, machine, theForm.language);
  const PageLanguage language(figures.language);
  std::string chart;
  drawChanceChart(chart, figures, chartWidth);
  reply["chanceChart"] = chart;
  for (const TallyForm& form : kTallyForms) {
    const ConsumptionTally* tally = figures.*form.figuresTally;
    if (!tally) continue;
    chart.clear();
    drawCostChart(chart, *form.chart, *tally, figures.*form.figuresMean, chartWidth);
    reply[std::string(form.key) + "Chart"] = chart;
  }
  // Keep trying: the chance within a coke budget, and the pieces used.
  chart.clear();
  drawUntilReachedCokeChart(chart, figures, chartWidth);
  reply["keepCokeChart"] = chart;
  chart.clear();
  drawUntilReachedPiecesChart(chart, figures, chartWidth);
  reply["keepPiecesChart"] = chart;
  return answerOf(reply);
}

// Each text's name in web_texts(), as the page looks it up, in the order of the ids.
const char* const kTextNames[] = {
#define TEXT(name, japanese, english) #name,
#include "simulator/texts/texts.inc"
#undef TEXT
};

const char* textName(TextId id) {
  return kTextNames[static_cast<size_t>(id)];
}

// The control the page gives a question: a number typed in, a box ticked, LEVEL=PRICE pairs, a
// rules file or a player's log chosen or pasted; null for one it has none for.
const char* controlOf(const Question& q) {
  if (q.kind == QuestionKind::kRulesPath) return "rules file";
  if (q.kind == QuestionKind::kLogPath) return "log file";
  if (q.kind == QuestionKind::kLevelPrice) return "level=price";
  if (q.kind == QuestionKind::kYesNo) return "yes/no";
  if (numberForm(q.kind) != NumberForm::kNone) return "number";
  return nullptr;
}

// The heading of a folded group of fields; `empty` for the lead group, which has none.
TextId groupHeading(PageGroup group) {
  switch (group) {
    case PageGroup::kOwned:
      return TextId::pageGroupOwned;
    case PageGroup::kPrices:
      return TextId::pageGroupPrices;
    case PageGroup::kMachine:
      return TextId::pageGroupMachine;
    case PageGroup::kSpent:
      return TextId::pageGroupSpent;
    case PageGroup::kSimulation:
      return TextId::pageGroupSimulation;
    case PageGroup::kNoField:
    case PageGroup::kLead:
      break;
  }
  return TextId::empty;
}

// The request read for the exact figures, and the pass under way with the request it runs: one
// at a time, as the worker runs one.
Request exactRequest;
Request passRequest;
SlicedPass pass;

}  // namespace
}  // namespace enhance

using namespace enhance;

extern "C" {

// The language of every text the module gives from now on, as --lang names it ("ja" or "en"),
// through its row; any other leaves it as it was. Answers {"taken": whether it was taken}.
EMSCRIPTEN_KEEPALIVE const char* web_set_language(const char* language) {
  Answers answers = noAnswers();
  const bool taken = landAnswer(question(QuestionId::language), kDesignMachine, language, answers);
  if (taken) theForm.language = answers.language;
  // Written out: nlohmann's initializer lists would add kilobytes to the module for one line.
  return taken ? R"({"taken":true})" : R"({"taken":false})";
}

// Every text of the program as {"name": "UTF-8 text", ...}, in the page's language, printf
// conversions left in place.
EMSCRIPTEN_KEEPALIVE const char* web_texts() {
  Json texts = Json::object();
  // A loop, not a line per text: the module stays smaller by kilobytes.
  for (size_t i = 0; i < std::size(kTextNames); ++i)
    texts[kTextNames[i]] = text(static_cast<TextId>(i), theForm);
  return answerOf(texts);
}

// The questions the page's form asks, from their rows, in the page's order (group by group, each
// in the table's order): [{"name": its field and address parameter, "control": "number",
// "yes/no", "level=price", "rules file" or "log file" (kept out of the address and the browser's
// storage), "real": a number with a fraction, "label": the name of its text, "group": the name
// of its folded group's heading ("" beside the answer), "short": the name of its text in the
// group's summary, "default", "optional": it may be left blank, "passOnly": only a pass needs it,
// "accepts": what it takes on the built-in machine}, ...].
EMSCRIPTEN_KEEPALIVE const char* web_questions() {
  Json rows = Json::array();
  constexpr PageGroup kPageOrder[] = {PageGroup::kLead,    PageGroup::kOwned, PageGroup::kPrices,
                                      PageGroup::kMachine, PageGroup::kSpent, PageGroup::kSimulation};
  for (const PageGroup group : kPageOrder) {
    for (const Question& q : questions()) {
      const char* control = controlOf(q);
      if (!onThePage(q) || !control || q.pageGroup != group) continue;
      Json row;
      row["name"] = q.option;
      row["control"] = control;
      row["real"] = numberForm(q.kind) == NumberForm::kReal;
      row["label"] = textName(q.label);
      const TextId heading = groupHeading(q.pageGroup);
      row["group"] = heading == TextId::empty ? "" : textName(heading);
      row["short"] = q.pageShort == TextId::empty ? "" : textName(q.pageShort);
      row["default"] = q.pageDefault ? q.pageDefault : "";
      // Left blank, a seed is the clock's seconds, and a budget, a price or a bonus is none.
      row["optional"] = q.pageDefault && *q.pageDefault == '\0';
      row["passOnly"] = (q.roles & kNotWithExact) != 0;
      row["accepts"] = acceptsOnMachine(q, kDesignMachine, theForm);
      // A file's text is read only this far: one byte more is enough to be refused as too large.
      if (q.kind == QuestionKind::kRulesPath) row["maxBytes"] = kRulesFileCap;
      rows.push_back(row);
    }
  }
  return answerOf(rows);
}

// Every field of the request that is not taken, read as for a pass: {name: the line under it,
// ...}, {} when all are. `rulesName` and `logName` name the rules file and the log in their
// messages.
EMSCRIPTEN_KEEPALIVE const char* web_refusals(const char* answers, const char* rulesName,
                                              const char* logName) {
  static Request request;
  readRequest(answers, rulesName, logName, ReadFor::kPass, request);
  return answerOf(request.refusals);
}

// The exact figures of the request, as `enhance-sim --exact` gives them, a pass's own answers
// left aside, and their charts drawn `chartWidth` wide (none for 0): describe()'s answer, or
// {"refusals": {name: line}} when a field they need is not taken.
EMSCRIPTEN_KEEPALIVE const char* web_exact(const char* answers, const char* rulesName,
                                           const char* logName, double chartWidth) {
  readRequest(answers, rulesName, logName, ReadFor::kExact, exactRequest);
  if (!exactRequest.refusals.empty()) return answerOf(refusalsAnswer(exactRequest));
  return describe(exactRequest.machine, exactRequest.answers, nullptr, chartWidth);
}

// Starts the request's pass, seeded and run as the command line's: the same sets from the same
// draws; without a seed, the clock's seconds as the command line's. Answers {"seed": the seed,
// "answers": the request's answers with it, as an address that gives the same figures carries
// them, "sets": the sets it runs}; {"refusals": {name: line}} when a field is not taken; or
// {"refused": the command line's line} when the coke of a set could pass what the tally holds.
// Only the first starts the pass.
EMSCRIPTEN_KEEPALIVE const char* web_pass_start(const char* answers, const char* rulesName,
                                                const char* logName) {
  Request& r = passRequest;
  readRequest(answers, rulesName, logName, ReadFor::kPass, r);
  if (!r.refusals.empty()) return answerOf(refusalsAnswer(r));
  Json reply;
  int32_t most = 0;
  const TextId refused =
      cokeTallyRefusal(r.machine.machine, r.answers.parameters, kCommandLineTallyTexts, most);
  if (refused != TextId::empty) {
    reply["refused"] = lineOf(formattedText(theForm, refused, most));
    return answerOf(reply);
  }
  Answers& a = r.answers;
  Json sent = Json::object();
  for (const SentAnswer& given : r.given)
    sent[given.name] = given.list ? Json(given.texts) : Json(given.texts.front());
  if (!a.seedGiven) {
    a.seed = static_cast<uint32_t>(std::time(nullptr));
    for (const Question& q : questions())
      if (onThePage(q) && q.kind == QuestionKind::kSeed) sent[q.option] = std::to_string(a.seed);
  }
  startSlicedPass(pass, theGenerator, r.machine.machine, a.seed, a.parameters);
  reply["seed"] = a.seed;
  reply["answers"] = sent;
  reply["sets"] = std::floor(a.parameters.repetitions);
  return answerOf(reply);
}

// Runs the pass's next sets, stopping after the one with which they reach `attemptBudget`
// attempts or at the end of the pass; returns the sets done so far. Each set takes the draws it
// would take in one unbroken pass, so the slices add up to that pass.
EMSCRIPTEN_KEEPALIVE double web_pass_run(double attemptBudget) {
  return runPassSlice(pass, theGenerator, static_cast<int64_t>(attemptBudget));
}

// The finished pass as describe() gives it, with its text and every chart drawn `chartWidth`
// wide.
EMSCRIPTEN_KEEPALIVE const char* web_pass_report(double chartWidth) {
  const SimulationReport simulation{pass.seed, *pass.results};
  return describe(passRequest.machine, passRequest.answers, &simulation, chartWidth);
}

}  // extern "C"
