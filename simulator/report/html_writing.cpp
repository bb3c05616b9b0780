#include "simulator/report/html_writing.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace enhance {
namespace {

Language thePageLanguage = Language::Japanese;

void appendv(std::string& page, const char* format, va_list args) {
  char small[256];
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  if (length < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(length) < sizeof small) {
    page.append(small, static_cast<size_t>(length));
  } else {
    const size_t at = page.size();
    page.resize(at + static_cast<size_t>(length) + 1);
    std::vsnprintf(page.data() + at, static_cast<size_t>(length) + 1, format, again);
    page.resize(at + static_cast<size_t>(length));
  }
  va_end(again);
}

}  // namespace

PageLanguage::PageLanguage(Language language) : outer_(thePageLanguage) {
  thePageLanguage = language;
}

PageLanguage::~PageLanguage() {
  thePageLanguage = outer_;
}

TextForm pageForm() {
  return {TextEncoding::Utf8, thePageLanguage};
}

void appendf(std::string& page, const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendv(page, format, args);
  va_end(args);
}

void appendText(std::string& page, TextId id, ...) {
  std::string filled;
  va_list args;
  va_start(args, id);
  appendv(filled, text(id, pageForm()), args);
  va_end(args);
  appendEscaped(page, filled.c_str());
}

void appendEscaped(std::string& page, const char* text) {
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '&':
        page += "&amp;";
        break;
      case '<':
        page += "&lt;";
        break;
      case '>':
        page += "&gt;";
        break;
      case '"':
        page += "&quot;";
        break;
      default:
        page += *p;
    }
  }
}

std::string groupedInteger(int64_t value) {
  const std::string digits =
      std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
  std::string grouped = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string percentText(double fraction, int decimals) {
  if (std::isnan(fraction)) return text(TextId::valueNotExact, pageForm());
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f%%", decimals, fraction * 100.0);
  return buffer;
}

}  // namespace enhance
