// The player's answers to every question, in one plain record that each door fills the same way:
// the dialogue, the command line and the page, each through the questions' rows.
#pragma once

#include <cstdint>

#include "simulator/analysis/exact_report.h"
#include "simulator/analysis/log_fit.h"
#include "simulator/rules/event_bonus.h"
#include "simulator/rules/machine.h"
#include "simulator/rules/machine_in_use.h"
#include "simulator/rules/simulation_parameters.h"
#include "simulator/texts/texts.h"

namespace enhance {

enum class OutputFormat { kText, kJson, kCsv };

struct Answers {
  SimulationParameters parameters;
  bool seedGiven;
  uint32_t seed;
  OutputFormat format;
  Language language;       // of the texts written; JSON and CSV keys never change with it
  bool encodingGiven;      // else the locale or the console decides
  TextEncoding encoding;
  int threads;         // 0: as many as the pass gains from
  const char* report;  // the HTML page's path; null for none
  Budget coke;         // the budgets the player asks the chance for
  Budget equipment;
  bool cokePriceGiven, equipmentPriceGiven;
  PricesAsked prices;  // the prices named, and the pieces for sale
  // Each piece for sale as typed, by its level (null where none): held against the target once
  // every answer is in (buysFitTheTarget).
  const char* buyText[kMaxMachineLevels];
  const char* rules;  // the rules file's path or text; null for the built-in machine
  EventBonus bonus;   // as given; kNoBonus when none is
  SpentAmounts spent;  // what the player spent already, to set against everyone's
  int32_t protectFrom;  // protect every attempt from this level up; kNoProtection for none
  const char* log;     // the player's log's path; null for none
  LogCounts logCounts;  // the log read, once the machine is known
};

// Every exact figure of the answers' question on `machine`: the one place the answers meet the
// analysis, so that a door never picks the analysis's inputs out of them itself.
ExactReport exactReportFor(const Machine& machine, const Answers& answers);

// The machine as the player plays it: protected from the level asked, where it can be.
void playAsAnswered(MachineInUse& machine, const Answers& answers);

// Nothing answered yet: no seed, budget, price, file or bonus; text out, in Japanese; the pass's
// own threads.
Answers noAnswers();

// Each piece for sale below the target, a +0 piece (a new piece) at the equipment's price when
// that is named too; the +0 piece's price becomes the new piece's. Null when all fit; else the
// text of the first that does not.
const char* buysFitTheTarget(Answers& answers);

}  // namespace enhance
