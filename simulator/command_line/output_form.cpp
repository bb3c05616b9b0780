#include "simulator/command_line/output_form.h"

#include <cstring>

#include "simulator/platform/platform.h"
#include "simulator/questions/question.h"

namespace enhance {
namespace {

// The value given to the option in argv[i] ("--name value" or "--name=value"); null for none.
const char* valueOf(const char* option, int argc, char** argv, int i) {
  const char* argument = argv[i];
  if (std::strncmp(argument, "--", 2) != 0) return nullptr;
  const size_t length = std::strlen(option);
  if (std::strncmp(argument + 2, option, length) != 0) return nullptr;
  const char* rest = argument + 2 + length;
  if (*rest == '=') return rest + 1;
  return *rest == '\0' && i + 1 < argc ? argv[i + 1] : nullptr;
}

}  // namespace

void readOutputOptions(int argc, char** argv, Answers& answers) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    for (QuestionId id : {QuestionId::language, QuestionId::encoding}) {
      const Question& q = question(id);
      if (const char* value = valueOf(q.option, argc, argv, i))
        landAnswer(q, kDesignMachine, value, answers);
    }
}

TextForm formFor(FILE* file, TextForm form, const Answers& answers) {
  form.language = answers.language;
  if (answers.encodingGiven && !platform::terminalTakesUtf8(file)) form.encoding = answers.encoding;
  return form;
}

}  // namespace enhance
