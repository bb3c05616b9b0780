// Where the program writes: one stream, the encoding its reader takes, and whether a write has
// failed. The dialogue, the command line and its report forms all print through it.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "simulator/texts/texts.h"

namespace enhance {

struct TextOutput {
  FILE* file;
  TextForm form;
  // errno of the first write that failed; 0 while everything went out. Once a write has failed
  // nothing more is written: the reader would get a report with a hole in it.
  int error = 0;

  // The text in this output's language and encoding, its printf conversions filled in.
  void print(TextId id, ...);
  void vprint(TextId id, va_list args);
  // The program's own ASCII (JSON, CSV, a blank line), the same bytes in either encoding.
  void put(const char* bytes);
  // Pushes out what is buffered; false once any write has failed.
  bool flush();
};

}  // namespace enhance
