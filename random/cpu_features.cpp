#include "random/cpu_features.h"

namespace enhance {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(ENHANCE_PORTABLE)

// __builtin_cpu_supports also checks that the operating system enables the register state.
bool cpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool cpuHasAvx512Vbmi() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
}

#else

bool cpuHasAvx2() {
  return false;
}
bool cpuHasAvx512Vbmi() {
  return false;
}

#endif

}  // namespace enhance
