#include "simulator/report/html_report.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <initializer_list>
#include <string>

#include "simulator/report/chance_chart.h"
#include "simulator/report/cost_chart.h"
#include "simulator/report/html_writing.h"
#include "simulator/report/until_reached_chart.h"
#include "simulator/report/tallies.h"
#include "simulator/report/tally_percentiles.h"

// Made at configure time from page_ground.css.
#include "page_ground_css.h"

namespace enhance {
namespace {

// The report's own layout, after the ground it shares with the web page.
constexpr const char* kStyle =
    "main{max-width:900px;margin:0 auto;padding:20px 20px 28px}"
    "h1{font-size:22px;margin:0 0 6px}"
    "h2{font-size:18px;margin:22px 0 8px}"
    ".question{margin:0;color:#3c444d}"
    ".headline{background:#fff;border:1px solid #d6dae0;border-radius:8px;padding:12px 18px;"
    "margin:14px 0 18px}"
    ".headline .answer{font-size:19px;margin:0}"
    ".headline strong{font-size:34px;margin:0 6px}"
    ".headline .simulated{margin:4px 0 0}"
    "figure{margin:0 0 16px;background:#fff;border:1px solid #d6dae0;border-radius:8px;padding:6px}"
    "svg.chart{display:block;width:100%;height:auto}"
    "table{border-collapse:collapse;width:100%;background:#fff;font-size:14px}"
    "th,td{border:1px solid #d6dae0;padding:4px 10px}"
    "th{text-align:left;font-weight:normal}"
    "td{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}"
    "footer{color:#6b7480;font-size:12px;margin-top:14px}"
    // A phone: the five columns of the table from every start fit 375 px.
    "@media(max-width:480px){main{padding:12px 8px 20px}table{font-size:12px}"
    "th,td{padding:3px 4px}}";

std::string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Sets are counted in a double and may carry a fraction. 2^63 itself is past int64_t.
std::string setsText(double sets) {
  constexpr double kPastInt64 = 9223372036854775808.0;  // 2^63
  if (sets == std::floor(sets) && std::fabs(sets) < kPastInt64)
    return groupedInteger(static_cast<int64_t>(sets));
  return formatted("%.4f", sets);
}

// A measure of coke or of pieces of equipment, to four decimals.
std::string amountText(double value) {
  std::string text;
  appendText(text, TextId::valuePieces, formatted("%.4f", value).c_str());
  return text;
}

std::string countText(TextId unit, int64_t value) {
  std::string text;
  if (value == kBeyondLimit)
    appendText(text, TextId::valueBeyondLimit);
  else if (value == kNotWalked)
    appendText(text, TextId::valueNotExact);
  else
    appendText(text, unit, groupedInteger(value).c_str());
  return text;
}

void row(std::string& page, const char* id, const std::string& value, TextId label, ...) {
  appendf(page, "<tr id=\"%s\"><th>", id);
  va_list args;
  va_start(args, label);
  char buffer[512];
  std::vsnprintf(buffer, sizeof buffer, text(label, pageForm()), args);
  va_end(args);
  appendEscaped(page, buffer);
  page += "</th><td>" + value + "</td></tr>\n";
}

void writeHead(std::string& page, const ReportFigures& f) {
  page += "<!DOCTYPE html>\n<html lang=\"";
  page += f.language == Language::English ? "en" : "ja";
  page +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  appendText(page, TextId::reportTitle, f.start, f.target);
  page += "</title>\n<style>";
  page += kPageGroundCss;
  page += kStyle;
  page += "</style>\n</head>\n";
}

// The machine and its bonus, each a line of the question, ahead of it.
void writeMachine(std::string& page, const ReportFigures& f) {
  std::string line;
  appendText(line, TextId::machineLine, f.machineName.c_str(), f.machineTop);
  if (f.bonusScale != 1.0 || f.bonusAdd != 0.0)
    appendText(line, TextId::machineBonusLine, f.bonusScale, f.bonusAdd);
  // The texts end in newlines; the page breaks its lines with <br>.
  for (size_t at; (at = line.find('\n')) != std::string::npos;) line.replace(at, 1, "<br>");
  page += line;
}

void writeQuestionAndAnswer(std::string& page, const ReportFigures& f) {
  page += "<h1>";
  appendText(page, TextId::reportTitle, f.start, f.target);
  page += "</h1>\n<p class=\"question\">";
  if (f.machineNamed) writeMachine(page, f);
  appendText(page, TextId::reportQuestion, f.start, f.target, f.attempts);
  page += "<br>";
  if (f.simulated)
    appendText(page, TextId::reportQuestionSets, setsText(f.sets).c_str(), f.seed);
  else
    appendText(page, TextId::reportExactOnly);
  page += "</p>\n<div class=\"headline\"><p class=\"answer\">";
  appendText(page, TextId::reportHeadline, f.target);
  page += "<strong id=\"headline-chance\">" + percentText(f.exactChance, 4) + "</strong>";
  appendText(page, TextId::reportHeadlineExactNote);
  page += "</p>";
  if (f.simulated) {
    page += "<p class=\"simulated\">";
    appendText(page, TextId::reportHeadlineSimulated, setsText(f.sets).c_str(),
               setsText(f.successfulSets).c_str(), percentText(f.rate, 4).c_str(),
               percentText(f.rateLow, 4).c_str(), percentText(f.rateHigh, 4).c_str());
    page += "</p>";
  }
  page += "</div>\n";
}

void writeCharts(std::string& page, const ReportFigures& f) {
  page += "<figure>";
  drawChanceChart(page, f);
  page += "</figure>\n";
  for (const TallyForm& form : kTallyForms) {
    const ConsumptionTally* tally = f.*form.figuresTally;
    if (!tally) continue;
    page += "<figure>";
    drawCostChart(page, *form.chart, *tally, f.*form.figuresMean);
    page += "</figure>\n";
  }
}

void writeTallyRows(std::string& page, const TallyForm& form, const ConsumptionTally& tally,
                    double successfulSets) {
  if (tally.distinctCount == 0) return;
  const std::string id = std::string("simulated-") + form.key;
  std::string value;
  appendText(value, TextId::valuePieces, groupedInteger(tally.minValue).c_str());
  row(page, (id + "-min").c_str(), value, form.rowMin);
  value.clear();
  appendText(value, TextId::valuePieces, groupedInteger(tally.maxValue).c_str());
  row(page, (id + "-max").c_str(), value, form.rowMax);
  row(page, (id + "-mean").c_str(), amountText(expectedValue(tally, successfulSets)), form.rowMean);
  if (!form.percentileRows) return;
  for (const int32_t percent : kReportChancePercents) {
    value.clear();
    appendText(value, TextId::valuePieces,
               groupedInteger(tallyQuantile(tally, percent, 100)).c_str());
    row(page, (id + "-p" + std::to_string(percent)).c_str(), value,
        TextId::figureSimulatedCokePercentile, percent);
  }
}

void writeFigures(std::string& page, const ReportFigures& f) {
  page += "<h2>";
  appendText(page, TextId::figuresHeading);
  page += "</h2>\n<table id=\"figures\">\n";
  std::string value;
  appendText(value, TextId::valueLevel, f.start);
  row(page, "figure-start", value, TextId::figureStart);
  value.clear();
  appendText(value, TextId::valueLevel, f.target);
  row(page, "figure-target", value, TextId::figureTarget);
  row(page, "figure-attempts", countText(TextId::valueTimes, f.attempts), TextId::figureAttempts);
  if (f.simulated) {
    row(page, "figure-sets", setsText(f.sets), TextId::figureSets);
    row(page, "figure-seed", std::to_string(f.seed), TextId::figureSeed);
  }
  row(page, "figure-exact-chance", percentText(f.exactChance, 4), TextId::figureExactChance);
  if (f.simulated) {
    row(page, "figure-successful-sets", setsText(f.successfulSets), TextId::figureSuccessfulSets);
    row(page, "figure-rate", percentText(f.rate, 4), TextId::figureRate);
    value.clear();
    appendText(value, TextId::valueRange, percentText(f.rateLow, 4).c_str(),
               percentText(f.rateHigh, 4).c_str());
    row(page, "figure-rate-interval", value, TextId::figureRateInterval);
  }
  for (int i = 0; i < kReportChanceCount; ++i) {
    const int32_t percent = kReportChancePercents[i];
    row(page, ("figure-attempts-for-" + std::to_string(percent)).c_str(),
        countText(TextId::valueTimes, f.attemptsFor[i]), TextId::figureAttemptsFor, percent);
  }
  for (int i = 0; i < kReportChanceCount; ++i) {
    const int32_t percent = kReportChancePercents[i];
    row(page, ("figure-coke-budget-for-" + std::to_string(percent)).c_str(),
        countText(TextId::valuePieces, f.cokeBudgetFor[i]), TextId::figureCokeBudgetFor, percent);
  }
  const struct {
    const char* id;
    double value;
    TextId label;
  } exact[] = {{"figure-coke-mean", f.cokeMean, TextId::figureCokeMean},
               {"figure-coke-sd", f.cokeSd, TextId::figureCokeSd},
               {"figure-equipment-mean", f.equipmentMean, TextId::figureEquipmentMean},
               {"figure-equipment-sd", f.equipmentSd, TextId::figureEquipmentSd}};
  for (const auto& figure : exact)
    if (std::isfinite(figure.value)) row(page, figure.id, amountText(figure.value), figure.label);
  for (const TallyForm& form : kTallyForms)
    if (const ConsumptionTally* tally = f.*form.figuresTally)
      writeTallyRows(page, form, *tally, f.successfulSets);
  page += "</table>\n";
}

// The player who keeps trying: the two charts and the totals.
void writeUntilReached(std::string& page, const ReportFigures& f) {
  if (!f.untilReached) return;
  page += "<h2>";
  appendText(page, TextId::keepHeading);
  page += "</h2>\n<figure>";
  drawUntilReachedCokeChart(page, f);
  page += "</figure>\n<figure>";
  drawUntilReachedPiecesChart(page, f);
  page += "</figure>\n<table id=\"keep-trying\">\n";
  const struct {
    const char* id;
    double value;
    TextId label;
    TextId unit;
  } totals[] = {
      {"keep-attempts-mean", f.keepAttemptsMean, TextId::figureKeepAttemptsMean,
       TextId::valueTimes},
      {"keep-attempts-sd", f.keepAttemptsSd, TextId::figureKeepAttemptsSd, TextId::valueTimes},
      {"keep-coke-mean", f.keepCokeMean, TextId::figureKeepCokeMean, TextId::valuePieces},
      {"keep-coke-sd", f.keepCokeSd, TextId::figureKeepCokeSd, TextId::valuePieces},
      {"keep-equipment-mean", f.keepEquipmentMean, TextId::figureKeepEquipmentMean,
       TextId::valuePieces},
      {"keep-equipment-sd", f.keepEquipmentSd, TextId::figureKeepEquipmentSd, TextId::valuePieces}};
  for (const auto& total : totals) {
    if (!std::isfinite(total.value)) continue;
    std::string value;
    appendText(value, total.unit, formatted("%.4f", total.value).c_str());
    row(page, total.id, value, total.label);
  }
  for (int i = 0; i < kReportChanceCount; ++i) {
    const int32_t percent = kReportChancePercents[i];
    row(page, ("keep-equipment-for-" + std::to_string(percent)).c_str(),
        countText(TextId::valuePieces, f.equipmentFor[i]), TextId::figureEquipmentFor, percent);
  }
  if (f.budgetCokeGiven) {
    const std::string budget = groupedInteger(f.budgetCoke);
    row(page, "keep-within-coke", percentText(f.chanceWithinBudgetCoke, 4),
        TextId::figureWithinBudgetCoke, budget.c_str());
    row(page, "keep-luckier-coke", percentText(1.0 - f.chanceWithinBudgetCoke, 4),
        TextId::figureLuckierThanCoke, budget.c_str());
  }
  if (f.budgetEquipmentGiven) {
    const std::string budget = groupedInteger(f.budgetEquipment);
    row(page, "keep-within-equipment", percentText(f.chanceWithinBudgetEquipment, 4),
        TextId::figureWithinBudgetEquipment, budget.c_str());
    row(page, "keep-luckier-equipment", percentText(1.0 - f.chanceWithinBudgetEquipment, 4),
        TextId::figureLuckierThanEquipment, budget.c_str());
  }
  // What the player spent: the share of players who need more.
  if (f.spentCokeGiven)
    row(page, "spent-luckier-coke", percentText(f.spentCokeLuckier, 4),
        TextId::figureLuckierThanCoke, groupedInteger(f.spentCoke).c_str());
  if (f.spentEquipmentGiven)
    row(page, "spent-luckier-equipment", percentText(f.spentEquipmentLuckier, 4),
        TextId::figureLuckierThanEquipment, groupedInteger(f.spentEquipment).c_str());
  page += "</table>\n";
}

// A header row of column names, the first over the rows' own headers.
void headerRow(std::string& page, std::initializer_list<TextId> columns) {
  page += "<tr>";
  for (const TextId column : columns) {
    page += "<th>";
    appendText(page, column);
    page += "</th>";
  }
  page += "</tr>\n";
}

void captionOf(std::string& page, const std::string& caption) {
  page += "<caption>" + caption + "</caption>\n";
}

// Both budgets at once: the chance within the player's coke for a few pieces budgets.
void writeBothTable(std::string& page, const ReportFigures& f) {
  if (!f.bothGiven) return;
  page += "<table id=\"keep-within-both\">\n";
  std::string caption;
  appendText(caption, TextId::keepBothHeading, groupedInteger(f.budgetCoke).c_str());
  captionOf(page, caption);
  headerRow(page, {TextId::keepBothPieces, TextId::keepBothChance});
  for (size_t i = 0; i < f.bothPieces.size(); ++i) {
    const std::string pieces = groupedInteger(f.bothPieces[i]);
    appendf(page, "<tr id=\"keep-within-both-%lld\"><th>",
            static_cast<long long>(f.bothPieces[i]));
    appendText(page, TextId::valuePieces, pieces.c_str());
    page += "</th><td>";
    if (std::isfinite(f.bothChances[i]))
      page += percentText(f.bothChances[i], 4);
    else
      appendText(page, TextId::valueNotExact);
    page += "</td></tr>\n";
  }
  page += "</table>\n";
}

// On a machine with protection: the cost of each choice of where to protect from, the cheapest
// marked.
void writeProtectionTable(std::string& page, const ReportFigures& f) {
  if (f.protection.empty()) return;
  page += "<table id=\"protection-table\">\n";
  std::string caption;
  appendText(caption, TextId::protectionTableCaption, groupedInteger(f.protectionPrice).c_str());
  captionOf(page, caption);
  headerRow(page, {TextId::columnProtectFrom, TextId::columnCost, TextId::columnCostSd});
  for (const ReportFigures::ProtectionRow& r : f.protection) {
    const std::string id = r.from < 0 ? "none" : std::to_string(r.from);
    appendf(page, "<tr id=\"protect-from-%s\"%s><th>", id.c_str(),
            r.cheapest ? " class=\"cheapest\"" : "");
    if (r.from < 0)
      appendText(page, TextId::protectionCellNone);
    else
      appendText(page, TextId::protectionCellFrom, r.from);
    if (r.cheapest) appendText(page, TextId::protectionCheapest);
    page += "</th><td>" + formatted("%.4f", r.costMean) + "</td><td>" +
            formatted("%.4f", r.costSd) + "</td></tr>\n";
  }
  page += "</table>\n";
}

// With prices: the cost, the means from every start, and the cheapest plan.
void writeCosts(std::string& page, const ReportFigures& f) {
  if (!f.priced) return;
  std::string prices;
  appendText(prices, TextId::costPricesNote, groupedInteger(f.cokePrice).c_str(),
             groupedInteger(f.piecePrice).c_str());
  page += "<p id=\"cost-prices\">" + prices + "</p>\n<table id=\"keep-cost\">\n";
  row(page, "keep-cost-mean", formatted("%.4f", f.keepCostMean), TextId::figureKeepCostMean);
  row(page, "keep-cost-sd", formatted("%.4f", f.keepCostSd), TextId::figureKeepCostSd);
  page += "</table>\n<table id=\"from-each-start\">\n";
  std::string caption;
  appendText(caption, TextId::fromEachStartHeading);
  captionOf(page, caption);
  headerRow(page, {TextId::columnStart, TextId::columnAttempts, TextId::columnCoke,
                   TextId::columnEquipment, TextId::columnCost});
  for (const ReportFigures::StartRow& r : f.fromEachStart) {
    appendf(page, "<tr id=\"from-start-%d\"><th>", r.start);
    appendText(page, TextId::valueLevel, r.start);
    page += "</th>";
    for (const double value : {r.attempts, r.coke, r.equipment, r.cost})
      page += "<td>" + formatted("%.4f", value) + "</td>";
    page += "</tr>\n";
  }
  page += "</table>\n<table id=\"cheapest-plan\">\n";
  caption.clear();
  appendText(caption, TextId::planTableHeading);
  captionOf(page, caption);
  headerRow(page, {TextId::columnLevel, TextId::columnChoice});
  const auto choiceRow = [&](const char* id, int32_t level, int32_t choice, TextId header,
                             TextId goOn) {
    appendf(page, "<tr id=\"%s-%d\"><th>", id, level);
    appendText(page, header, level);
    page += "</th><td>";
    if (choice < 0)
      appendText(page, goOn);
    else
      appendText(page, TextId::planCellBuy, choice);
    page += "</td></tr>\n";
  };
  for (const ReportFigures::PlanRow& r : f.planAtLevel)
    choiceRow("plan-at", r.level, r.choice, TextId::valueLevel, TextId::planCellGoOn);
  for (const ReportFigures::PlanRow& r : f.planAfterLoss)
    choiceRow("plan-after-loss", r.level, r.choice, TextId::planCellAfterLoss,
              TextId::planCellNext);
  row(page, "plan-cost-mean", formatted("%.4f", f.planCostMean), TextId::figurePlanCostMean);
  row(page, "plan-cost-sd", formatted("%.4f", f.planCostSd), TextId::figurePlanCostSd);
  row(page, "plan-default-cost-mean", formatted("%.4f", f.defaultCostMean),
      TextId::figureDefaultCostMean);
  row(page, "plan-saving", formatted("%.4f", f.defaultCostMean - f.planCostMean),
      TextId::figurePlanSaving);
  page += "</table>\n";
  writeProtectionTable(page, f);
}

// The player's log: each level's attempts against the published chance, then the verdict of the
// test over all of them, in the text report's words.
void writeLog(std::string& page, const ReportFigures& f) {
  const LogFit& fit = f.log;
  if (!fit.given) return;
  page += "<table id=\"player-log\">\n";
  std::string caption;
  appendText(caption, TextId::logTableHeading, groupedInteger(fit.attempts).c_str());
  captionOf(page, caption);
  headerRow(page, {TextId::columnLevel, TextId::columnAttempts, TextId::columnSuccesses,
                   TextId::columnPublished, TextId::columnPValue, TextId::columnInterval});
  for (int32_t i = 0; i < fit.levelCount; ++i) {
    const LevelFit& level = fit.levels[i];
    appendf(page, "<tr id=\"log-level-%d\"><th>", level.level);
    appendText(page, TextId::valueLevel, level.level);
    page += "</th><td>" + groupedInteger(level.attempts) + "</td><td>" +
            groupedInteger(level.successes) + "</td><td>" + percentText(level.published, 2) +
            "</td><td>" + formatted("%.4g", level.pValue) + "</td><td>" +
            percentText(level.low, 2) + " ～ " + percentText(level.high, 2) + "</td></tr>\n";
  }
  page += "</table>\n<p id=\"log-verdict\">";
  if (fit.df == 0)
    appendText(page, TextId::logNotTestable);
  else
    appendText(page, fit.pValue < kLogSignificance ? TextId::logDoesNotFit : TextId::logFits,
               fit.g, fit.df, fit.pValue);
  page += "</p>\n";
}

}  // namespace

bool writeHtmlReport(FILE* out, const ReportFigures& figures) {
  const PageLanguage language(figures.language);
  std::string page;
  page.reserve(1 << 16);
  writeHead(page, figures);
  page += "<body>\n<main>\n";
  writeQuestionAndAnswer(page, figures);
  writeCharts(page, figures);
  writeFigures(page, figures);
  writeUntilReached(page, figures);
  // The keep-trying section goes on: what the player owns and what it costs.
  writeBothTable(page, figures);
  writeCosts(page, figures);
  writeLog(page, figures);
  page += "<footer>";
  appendText(page, TextId::reportFooter);
  page += "</footer>\n</main>\n</body>\n</html>\n";

  errno = 0;
  if (std::fwrite(page.data(), 1, page.size(), out) != page.size()) {
    if (errno == 0) errno = EIO;
    return false;
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    if (errno == 0) errno = EIO;
    return false;
  }
  return true;
}

}  // namespace enhance
