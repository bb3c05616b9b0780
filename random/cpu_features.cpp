#include "random/cpu_features.h"

#include "random/cpu_target.h"

namespace enhance {

#if defined(ENHANCE_X86_64_FORMS)

// __builtin_cpu_supports also checks that the operating system enables the register state.
bool cpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool cpuHasAvx512Bw() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512bw");
}

bool cpuHasAvx512Vbmi() {
  return cpuHasAvx512Bw() && __builtin_cpu_supports("avx512vbmi");
}

#else

bool cpuHasAvx2() {
  return false;
}
bool cpuHasAvx512Bw() {
  return false;
}
bool cpuHasAvx512Vbmi() {
  return false;
}

#endif

}  // namespace enhance
