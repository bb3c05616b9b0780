// <immintrin.h> for the x86-64 forms, included without the warnings it raises itself.
#pragma once

#include "random/cpu_target.h"

#if defined(ENHANCE_X86_64_FORMS)

// GCC 12's AVX-512 intrinsics start from a deliberately uninitialized value, which its own
// uninitialized-use warnings then report from inside the header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
