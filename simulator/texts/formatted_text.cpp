#include "simulator/texts/formatted_text.h"

#include <cstdarg>
#include <cstdio>

namespace enhance {

std::string formattedText(TextForm form, TextId id, ...) {
  const char* format = text(id, form);
  va_list args;
  va_start(args, id);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string result;
  if (length > 0) {
    result.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(result.data(), result.size(), format, again);
    result.pop_back();
  }
  va_end(again);
  return result;
}

}  // namespace enhance
