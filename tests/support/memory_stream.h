// In-memory standard streams for driving the dialogue: InputStream, a FILE* reading given bytes,
// and OutputStream, a FILE* collecting what is written. Each system has its own form (Windows has
// neither fmemopen nor open_memstream); the tests' build puts the right folder on the path.
#pragma once

#include "memory_stream_system.h"
