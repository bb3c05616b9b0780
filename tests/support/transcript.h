// The program's texts as a player reads them, for building expected transcripts.
#pragma once

#include <string>

namespace enhance::testing {

inline const std::string kBanner =
    "\n□■□■ゼンドラ 装備強化モンテカルロシミュレータ ver. 0.10 by Nev■□■□\n";
inline const std::string kAskInitial = "\n初期強化値を入力して下さい(0～15の整数)\n";
inline const std::string kRetryInitial = "anoあの初期値は0～15の整数で入力して下しあ\n";
inline const std::string kAskTarget = "目標強化値を入力して下さい(1～16の整数)\n";
inline const std::string kRetryTarget = "anoあの目標値は1～16の整数で入力して下しあ\n";
inline const std::string kAskAttempts =
    "試行回数（強化機に突っ込む回数）を入力して下さい(1～10000の整数)\n";
inline const std::string kRetryAttempts = "試行回数は1～10000の整数なのです。お願いします。\n";
inline const std::string kAskRepetitions =
    "モンテカルロ法繰り返し回数を入力して下さい(1～の整数)\n";
inline const std::string kRetryRepetitions =
    "モンテカルロ法繰り返し回数は1以上の整数で入力して欲しいのです。お願いします。\n";
inline const std::string kAskCoke =
    "使用コークス数を計算しますか？(0:いいえ 1:はい) 整数で入力して下さい\n";
inline const std::string kRetryCoke =
    "使用コークス数計算しますか！(0:いいえ 1:はい)どっちか！整数で！\n";
inline const std::string kAskEquipment =
    "使用装備数を計算しますか？(0:いいえ 1:はい) 整数で入力して下さい\n";
inline const std::string kRetryEquipment =
    "使用装備数計算しますか！(0:いいえ 1:はい)どっちか！整数で！\n";
inline const std::string kAnnouncement =
    "\n計算しています･･･少々またはしばらくお待ちください。\n\n";
inline const std::string kAskContinue =
    "続けますか？ (0:いいえ(終了します) 1:同じ条件でもう一度 2:条件を変更してもう一度) "
    "整数で入力して下さい\n";
inline const std::string kRetryContinue =
    "続けますか？ (0:いいえ(終了します) 1:同じ条件でもう一度 "
    "2:条件を変更してもう一度)どれか整数で選ぶんだってこの板金\n";

inline const std::string kAllPrompts =
    kAskInitial + kAskTarget + kAskAttempts + kAskRepetitions + kAskCoke + kAskEquipment;

// The report of a 0 -> +3 pass with 3 attempts, which every set passes.
inline std::string zeroToThreeReport(const std::string& sets) {
  return "★☆Result☆★\n\n"
         "+0からスタート、+3を目標として3回強化機に突っ込む\n"
         "↑を1セットとして" +
         sets + "回繰り返し試した所、" + sets +
         "回目標を達成しました\n\n"
         "成功率：100.0000%\n\n";
}

inline const std::string kZeroToThreeCoke =
    "最大使用コークス数：6個\n最小使用コークス数：6個\n使用コークス数期待値：6.0000個\n\n";
inline const std::string kZeroToThreeEquipment =
    "最大使用装備数：1個\n最小使用装備数：1個\n使用装備数期待値：1.0000個\n\n";

}  // namespace enhance::testing
