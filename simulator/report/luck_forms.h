// What the player spent, set against every player who keeps trying, as every report form names
// it: the question that asked, the figures, the text's line and the median beside it.
#pragma once

#include <cstdint>

#include "simulator/analysis/exact_report.h"
#include "simulator/questions/question.h"
#include "simulator/texts/texts.h"

namespace enhance {

struct LuckForm {
  QuestionId question;
  LuckFigures ExactReport::*figures;
  TextId line;
  // The fewest of it with which half the players make it, or kBeyondLimit past `limit` (kNotWalked
  // where the coke cannot be walked).
  int64_t (*median)(const ExactReport& exact);
  int64_t limit;
};

inline constexpr LuckForm kLuckForms[] = {
    {QuestionId::spentCoke, &ExactReport::luckCoke, TextId::luckCoke,
     [](const ExactReport& e) { return e.cokeBudgetFor.at[0]; }, kCokeLimit},
    {QuestionId::spentEquipment, &ExactReport::luckEquipment, TextId::luckEquipment,
     [](const ExactReport& e) { return e.untilReached.equipmentFor.at[0]; }, kEquipmentLimit},
    {QuestionId::spentAttempts, &ExactReport::luckAttempts, TextId::luckAttempts,
     [](const ExactReport& e) { return e.attemptsFor.at[0]; }, kAttemptsLimit},
};

}  // namespace enhance
