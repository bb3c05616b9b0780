#include "simulator/texts/text_output.h"

#include <cerrno>

#include "simulator/platform/platform.h"

namespace enhance {
namespace {

// Some C libraries fail a write without setting errno; the reason is then a plain I/O error.
int errorOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

__attribute__((format(printf, 2, 0))) void vprintFormat(TextOutput& out, const char* format,
                                                        va_list args) {
  if (out.error) return;
  errno = 0;
  if (platform::vprintFormatted(out.file, format, args) < 0) out.error = errorOr(EIO);
}

}  // namespace

void TextOutput::print(TextId id, ...) {
  va_list args;
  va_start(args, id);
  vprint(id, args);
  va_end(args);
}

void TextOutput::vprint(TextId id, va_list args) {
  vprintFormat(*this, text(id, form), args);
}

void TextOutput::put(const char* bytes) {
  if (error) return;
  errno = 0;
  if (platform::printFormatted(file, "%s", bytes) < 0) error = errorOr(EIO);
}

bool TextOutput::flush() {
  errno = 0;
  if (!error && (std::fflush(file) != 0 || std::ferror(file))) error = errorOr(EIO);
  return error == 0;
}

}  // namespace enhance
