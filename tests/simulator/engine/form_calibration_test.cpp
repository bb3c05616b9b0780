// The form chosen by measurement: every form the CPU has is timed, the fastest of them runs, and
// a form the CPU lacks is neither timed nor chosen.
#include "simulator/engine/form_calibration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "random/refill_form.h"

namespace enhance {
namespace {

TEST(FormCalibration, TimesEveryAvailableFormAndRunsTheFastest) {
  const TrialLoopForm loopBefore = activeForm<TrialLoopForm>();
  const RefillForm refillBefore = activeForm<RefillForm>();
  const FormCalibration c = chooseFormByMeasurement();
  int32_t available = 0;
  for (const TrialLoopForm form : kAllTrialLoopForms) available += formAvailable(form) ? 1 : 0;
  ASSERT_EQ(c.count, available);
  double fastest = c.timed[0].nanoseconds;
  for (int32_t i = 0; i < c.count; ++i) {
    EXPECT_TRUE(formAvailable(c.timed[i].form)) << formName(c.timed[i].form);
    EXPECT_GT(c.timed[i].nanoseconds, 0.0) << formName(c.timed[i].form);
    fastest = std::min(fastest, c.timed[i].nanoseconds);
  }
  EXPECT_EQ(activeForm<TrialLoopForm>(), c.chosen);
  for (int32_t i = 0; i < c.count; ++i)
    if (c.timed[i].form == c.chosen) {
      EXPECT_EQ(c.timed[i].nanoseconds, fastest);
    }
  forceForm(loopBefore);
  forceForm(refillBefore);
}

}  // namespace
}  // namespace enhance
