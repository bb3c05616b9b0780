#include "simulator/command_line/help.h"

#include <string>

#include "simulator/command_line/option_table.h"
#include "simulator/texts/formatted_text.h"

namespace enhance {
namespace {

// The help's lines stay within this many columns where a line can be broken.
constexpr size_t kWidth = 96;
// Where the prose starts after the option column.
constexpr size_t kProseColumn = 17;
// Where a usage line goes on.
constexpr size_t kUsageIndent = 14;

// Columns a terminal gives the text: in CP932 one a byte (every character of the texts beyond
// ASCII is a wide one of two bytes); in UTF-8 two for a character beyond ASCII, one for the rest.
size_t columns(const std::string& s, TextEncoding encoding) {
  if (encoding == TextEncoding::Cp932) return s.size();
  size_t n = 0;
  for (const unsigned char c : s)
    if ((c & 0xC0) != 0x80) n += c < 0x80 ? 1 : 2;
  return n;
}

std::string optionWithValue(const OptionRow& row) {
  // Appended piece by piece: `"literal" + std::string` trips GCC 12's -Wrestrict.
  std::string s = "--";
  s += row.name;
  if (row.question && row.question->valueName) {
    s += ' ';
    s += row.question->valueName;
  }
  return s;
}

// One usage line: "enhance-sim" and its options, each in brackets unless `needed` holds it, broken
// where it would pass the width.
void printUsage(TextOutput& out, const char* first, unsigned needed, bool (*shown)(const OptionRow&),
                TextId words) {
  std::string line = "  enhance-sim";
  if (first) {
    line += ' ';
    line += first;
  }
  std::string all;
  for (const OptionRow& row : commandLineOptions()) {
    if (!row.question || !shown(row)) continue;
    std::string token = optionWithValue(row);
    if (!(row.roles & needed)) token.insert(0, 1, '[').push_back(']');
    if (row.roles & kRepeatable) token += "...";
    if (line.size() + 1 + token.size() > kWidth) {
      all += line + "\n";
      line = std::string(kUsageIndent - 1, ' ');
    }
    line += ' ';
    line += token;
  }
  out.put((all + line + "\n").c_str());
  out.print(words);
}

// The option column, then the prose (its own line breaks indented under it), then the range in
// brackets, on a line of its own where it would pass the width. '\n' is no trail byte of CP932,
// so the lines are found in either encoding.
void printQuestion(TextOutput& out, const OptionRow& row) {
  const Question& q = *row.question;
  const std::string indent(kProseColumn, ' ');
  std::string column = "  ";
  column += optionWithValue(row);
  std::string shown = column.size() < kProseColumn
                          ? column + std::string(kProseColumn - column.size(), ' ')
                          : column + '\n' + indent;
  for (const char* c = text(q.help, out.form); *c; ++c) {
    shown += *c;
    if (*c == '\n') shown += indent;
  }
  if (q.kind != QuestionKind::kYesNo) {
    std::string range = formattedText(out.form, TextId::helpRange,
                                      acceptsOnMachine(q, kDesignMachine, out.form).c_str());
    const std::string last = shown.substr(shown.rfind('\n') + 1);
    if (columns(last, out.form.encoding) + columns(range, out.form.encoding) > kWidth) {
      shown += '\n';
      shown += indent;
      range.erase(0, range.find_first_not_of(' '));
    }
    shown += range;
  }
  out.put((shown + "\n").c_str());
}

}  // namespace

void printHelp(TextOutput& out) {
  out.print(TextId::usageHeading);
  printUsage(out, nullptr, 0, [](const OptionRow& r) { return (r.roles & kKeepsTheDialogue) != 0; },
             TextId::usageDialogue);
  printUsage(out, nullptr, kNeededToSimulate, [](const OptionRow&) { return true; },
             TextId::usageSimulate);
  printUsage(out, "--exact", kNeededForExact,
             [](const OptionRow& r) { return !(r.roles & kNotWithExact); }, TextId::usageExact);
  // The actions that answer at once.
  std::string line = "  enhance-sim";
  const char* joint = " ";
  for (const OptionRow& row : commandLineOptions())
    if (row.roles & kAnswersAtOnce) {
      line += joint;
      line += "--";
      line += row.name;
      joint = " | ";
    }
  out.put((line + "\n\n").c_str());
  for (const OptionRow& row : commandLineOptions())
    if (row.question) printQuestion(out, row);
}

}  // namespace enhance
