// The benchmark's own settings, read from the same command line that serves as the workload.
#pragma once

#include <cstdint>

#include "bench/option_values.h"
#include "bench/rows.h"  // bench_sel: the selection bits, one per row

struct bench_opts {
  opt_args loops;   // loops.val[0]: workload calls timed per measurement
  opt_args repeat;  // repeat.val[0]: rounds
  uint32_t sel;     // bench_sel bits; the others carry nothing
};

// The option words, in the order of their indexes: "loops", "repeat", then the rows' selectors
// in the rows' order ("loop1" to "loop4").
extern const wchar_t* const opt_list;

// Settings before parsing: 10000 loops, 5 rounds, nothing selected.
bench_opts default_bench_opts();

// Reads the option words "loops", "repeat" and the rows' selectors (or any leading part of them,
// the first in that order winning) into `opts`, which already holds the defaults. Words that
// match nothing are skipped.
void parse_bench_opts(int argc, const wchar_t* const* argv, bench_opts* opts);

// With no selector given, every form is timed.
void apply_bench_selection(bench_opts* opts);
