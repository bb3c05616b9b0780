// Whether this build compiles the x86-64 forms of the hot paths (AVX2, AVX-512), chosen at start
// by what the CPU has. They need GCC's target attributes and builtins; a portable build has none.
// And whether it is the web page's module, whose SIMD forms live in a kernel module of their own
// that the page loads only where the browser has SIMD.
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

#if defined(__EMSCRIPTEN__)
#define ENHANCE_WASM_KERNEL_FORMS 1
#define ENHANCE_WASM_KERNEL_FORM(function) function
#else
#define ENHANCE_WASM_KERNEL_FORM(function) nullptr
#endif
