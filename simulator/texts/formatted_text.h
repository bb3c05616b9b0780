// A program text with its printf conversions filled in, as a string: for messages that are
// handed back rather than printed.
#pragma once

#include <string>

#include "simulator/texts/texts.h"

namespace enhance {

std::string formattedText(TextForm form, TextId id, ...);

}  // namespace enhance
