// Pins down the counter on every platform: readings count from the program's start, in ticks of
// the clock's frequency, whole seconds and ticks joined exactly, so a double keeps every tick
// however long the machine has been up and however fast its counter runs.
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

counter_reading fake_reading{};
counter_reading read_fake_clock() {
  return fake_reading;
}

// Ticks per second: POSIX's nanoseconds, an ACPI timer's rate (a second that is no round number
// of ticks), Windows' usual 10 MHz, and a processor's 3 GHz (Windows' counter may run that fast).
constexpr int64_t nanoseconds = 1000000000;
constexpr int64_t acpi_timer = 3579545;
constexpr int64_t ten_mhz = 10000000;
constexpr int64_t three_ghz = 3000000000;
constexpr int64_t uptime = 200 * 86400;  // 200 days, in seconds

struct elapsed_case {
  const char* name;
  int64_t frequency;
  counter_reading base;  // when the clock is taken into use
  counter_reading start;
  counter_reading end;
  int64_t start_ticks;  // the counter at `start`
  int64_t elapsed_ticks;
};

const elapsed_case elapsed_cases[] = {
    {"tick within a second", nanoseconds, {100, 0}, {100, 500}, {100, 501}, 500, 1},
    {"tick across a second", nanoseconds, {100, 0}, {100, 999999999}, {101, 0}, 999999999, 1},
    {"a whole second", acpi_timer, {7, 0}, {7, 3579000}, {8, 3579000}, 3579000, 3579545},
    {"a second and a tick", acpi_timer, {7, 0}, {7, 3579544}, {9, 0}, 3579544, 3579546},
    {"fewer ticks later", ten_mhz, {41, 2000000}, {41, 9000000}, {44, 250}, 7000000, 21000250},
    {"late base", nanoseconds, {100, 999999000}, {101, 0}, {102, 500000000}, 1000, 1500000000},
    // Windows' counter: ticks alone, far past 2^32, and seconds that stay 0.
    {"ticks alone", ten_mhz, {0, 123456789012}, {0, 123456789017}, {0, 123481789018}, 5, 25000001},
    // At 3 GHz a count passes 2^53 ticks after 35 days, where a double no longer holds every tick,
    // and 3 s pass 32 bits of ticks.
    {"tick at 200 days", three_ghz, {uptime, 0}, {uptime, 7}, {uptime, 8}, 7, 1},
    {"3 s later", three_ghz, {uptime, 0}, {uptime + 1, 0}, {uptime + 4, 1}, three_ghz, 9000000001},
};

TEST(Counter, ReadingsInTicksOfTheClockFromItsBase) {
  for (const elapsed_case& c : elapsed_cases) {
    SCOPED_TRACE(c.name);
    fake_reading = c.base;
    counter_clock platform =
        platform_counter_use_clock(counter_clock{read_fake_clock, c.frequency});
    int64_t frequency = platform_counter_frequency();
    fake_reading = c.start;
    int64_t start = platform_counter_now();
    fake_reading = c.end;
    int64_t end = platform_counter_now();
    platform_counter_use_clock(platform);

    EXPECT_EQ(frequency, c.frequency);
    EXPECT_EQ(start, c.start_ticks);
    EXPECT_EQ(end - start, c.elapsed_ticks);
    // As the runner computes an elapsed time.
    EXPECT_EQ(ticks_as_double(end) - ticks_as_double(start), static_cast<double>(c.elapsed_ticks));
  }
  // The platform's own clock is back in use.
  EXPECT_EQ(platform_counter_frequency(), platform_clock().frequency);
}

}  // namespace
