// Pins down the counter's promise on every platform: readings count from the program's start, so
// a double keeps every tick however long the machine has been up.
#include <gtest/gtest.h>

#include <cstdint>

#include "bench/runner.h"  // ticks_as_double
#include "platform/counter_clock.h"
#include "platform/platform.h"

namespace {

TEST(Counter, CountsFromTheProgramsStart) {
  // This process started less than a test's time limit ago; the machine, as a rule, much longer.
  EXPECT_GE(platform_counter_now(), 0);
  EXPECT_LT(platform_counter_now(), int64_t{KWSEL_TEST_TIMEOUT} * platform_counter_frequency());
}

int64_t fake_clock_ticks = 0;
int64_t fake_clock() {
  return fake_clock_ticks;
}

TEST(Counter, KeepsEveryTickOnAMachineUpFor200Days) {
  // At a processor's 3 GHz (Windows' counter may run that fast) a count passes 2^53 ticks after
  // 35 days, and nanoseconds since boot after 104: beyond it a double no longer holds every tick.
  constexpr int64_t day = INT64_C(86400) * 3000000000;
  fake_clock_ticks = 200 * day;
  counter_clock real_clock = platform_counter_use_clock(fake_clock);

  fake_clock_ticks += 3 * day;
  int64_t start = platform_counter_now();
  fake_clock_ticks += 1;
  int64_t end = platform_counter_now();
  platform_counter_use_clock(real_clock);

  EXPECT_EQ(start, 3 * day);
  // As the runner computes an elapsed time.
  EXPECT_EQ(ticks_as_double(end) - ticks_as_double(start), 1.0);
}

}  // namespace
