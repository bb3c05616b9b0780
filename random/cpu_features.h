// What the CPU running the program can do, for the forms of the hot paths chosen at start.
// Every answer is false in the portable build and on CPUs other than x86-64.
#pragma once

namespace enhance {

// AVX2 with the operating system saving the 256-bit registers.
bool cpuHasAvx2();

// AVX-512 F, VL and BW with the operating system saving the 512-bit registers.
bool cpuHasAvx512Bw();

// The same and VBMI (byte permutes across a whole register).
bool cpuHasAvx512Vbmi();

}  // namespace enhance
