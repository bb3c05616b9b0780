// The block recursion of SFMT-19937, in the forms the build can pick from. All give the same
// words; refillBlock uses the fastest one the target has.
#pragma once

#include <cstdint>

#include "random/cpu_target.h"

namespace enhance::internal {

inline constexpr int kPos1 = 122;  // partner block distance
inline constexpr int kSl1 = 18;    // 32-bit left shift of the last block
inline constexpr int kSr1 = 11;    // 32-bit right shift of the partner block
inline constexpr uint32_t kMask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};

// Plain 32-bit words: runs anywhere.
void refillPlain(uint32_t* state);

#if defined(__SSE2__) && !defined(ENHANCE_PORTABLE)
#define ENHANCE_HAVE_SSE2_REFILL 1
// One 128-bit register per block; `state` must be 16-byte aligned.
void refillSse2(uint32_t* state);
// The same with the previous block's term xored last, which halves the chain carried from block
// to block.
void refillSse2XorLast(uint32_t* state);
#endif

#if defined(__wasm_simd128__)
#define ENHANCE_HAVE_WASM_SIMD_REFILL 1
// WebAssembly's 128-bit SIMD, one v128 per block: only in the web page's SIMD kernel, which the
// page loads where the browser has SIMD.
void refillWasmSimd(uint32_t* state);
#endif

#if defined(ENHANCE_X86_64_FORMS)
#define ENHANCE_HAVE_AVX512_REFILL 1
// AVX-512 F, VL and BW (call it on no other CPU); `state` must be 64-byte aligned.
void refillAvx512(uint32_t* state);
#endif

}  // namespace enhance::internal
