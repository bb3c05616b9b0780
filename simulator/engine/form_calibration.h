// The trial loop form chosen by measurement: the widest form is not the fastest on every CPU
// (a CPU that runs 256-bit instructions as two halves runs the AVX2 form slower than the scalar
// one), so the program times each form it has on a few thousand attempts of the built-in
// machine and keeps the fastest. Every form gives the same sets, so the choice changes only the
// time taken.
#pragma once

#include "simulator/engine/trial_loop.h"

namespace enhance {

struct FormTiming {
  TrialLoopForm form;
  double nanoseconds;  // the median of the rounds, for the same attempts
};

struct FormCalibration {
  TrialLoopForm chosen;
  int32_t count;  // forms timed, from the slowest row
  FormTiming timed[kTrialLoopFormCount];
};

// Times every available form (with the refill a CPU whose best it is runs) on the same draws,
// a few rounds each taken in turn, and forces the fastest. Some tenths of a millisecond. Not for
// use while another thread runs sets.
FormCalibration chooseFormByMeasurement();

}  // namespace enhance
