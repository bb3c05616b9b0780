// Whether this build compiles the x86-64 forms of the hot paths (AVX2, AVX-512), chosen at start
// by what the CPU has. They need GCC's target attributes and builtins; a portable build has none.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(ENHANCE_PORTABLE)
#define ENHANCE_X86_64_FORMS 1
#endif

// A form's function where this build has the x86-64 forms, else nullptr: a row of a
// CpuFormTable (random/cpu_form_table.h) that the build lacks.
#if defined(ENHANCE_X86_64_FORMS)
#define ENHANCE_X86_64_FORM(function) function
#else
#define ENHANCE_X86_64_FORM(function) nullptr
#endif
