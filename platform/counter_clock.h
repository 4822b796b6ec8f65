// The clock under the counter, replaceable so a test can stand in for any machine's counter: one
// that runs at 3 GHz, one up for months, one read across second boundaries. Not part of the
// program's interface (platform.h): the platform files hand their own clock through it, and only
// tests replace it.
#pragma once

#include <cstdint>

// A raw reading, counted from some fixed point such as the machine's boot: whole seconds, and
// ticks beyond them. POSIX's clock gives the two apart; Windows' counter gives ticks alone.
struct counter_reading {
  int64_t seconds;
  int64_t ticks;
};

struct counter_clock {
  counter_reading (*read)();
  int64_t frequency;  // ticks per second
};

// The platform's own clock; each platform file defines it.
counter_clock platform_clock();

// Makes `clock` the source of platform_counter_now and platform_counter_frequency, and takes the
// counter's base from it anew. Returns the clock in use before, the platform's own on the first
// call.
counter_clock platform_counter_use_clock(counter_clock clock);
