// Expected transcripts are written readable in the tests and compared as CP932 bytes:
// toCp932(utf8) converts with the system's own converter (iconv, or Windows' through UTF-16),
// not the program's, and throws on a character CP932 lacks. The tests' build puts the system's
// folder on the path.
#pragma once

#include "cp932_system.h"
