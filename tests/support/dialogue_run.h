// The dialogue run in-process on typed input: its output in UTF-8 into `out` (made by the caller,
// since an environment may write there too), its errors to stderr.
#pragma once

#include <cstdio>
#include <string>

#include "simulator/console/dialogue.h"
#include "support/memory_stream.h"

namespace enhance::testing {

// The dialogue's exit status.
inline int runDialogueInto(OutputStream& out, const std::string& input,
                           PassEnvironment& environment, SeedSource& seeds, int threads = 0) {
  InputStream in(input);
  return runDialogue({in.get(),
                      {out.get(), TextEncoding::Utf8},
                      {stderr, TextEncoding::Utf8},
                      environment,
                      seeds,
                      threads});
}

}  // namespace enhance::testing
