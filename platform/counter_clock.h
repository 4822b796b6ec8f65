// The clock under platform_counter_now, replaceable so a test can stand in for a machine that has
// been up for months. Not part of the program's interface (platform.h); only tests use it.
#pragma once

#include <cstdint>

// A raw reading in ticks of platform_counter_frequency, counted from some fixed point such as
// the machine's boot.
using counter_clock = int64_t (*)();

// Makes `clock` the source of platform_counter_now and takes the counter's base from it anew.
// Returns the clock in use before, the platform's own on the first call.
counter_clock platform_counter_use_clock(counter_clock clock);
