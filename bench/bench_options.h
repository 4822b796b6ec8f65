// The benchmark's own settings, read from the same command line that serves as the workload.
#pragma once

#include <cstdint>

#include "bench/option_values.h"

// Selection bits of bench_opts::sel.
enum bench_sel : uint32_t {
  sel_any = 1u << 0,     // some benchmark was selected on the command line
  sel_fn = 1u << 1,      // time scan_kwsel_fn
  sel_tcscmp = 1u << 2,  // time scan_tcscmp
  sel_kwsel = 1u << 3,   // time scan_kwsel
  sel_n_fn = 1u << 4,    // time scan_kwsel_n_fn
  sel_a_fn = 1u << 5,    // time scan_kwsel_a_fn
};

constexpr uint32_t sel_all_forms = sel_fn | sel_tcscmp | sel_kwsel | sel_n_fn | sel_a_fn;

struct bench_opts {
  opt_args loops;   // loops.val[0]: workload calls timed per measurement
  opt_args repeat;  // repeat.val[0]: rounds
  uint32_t sel;     // bench_sel bits; the others carry nothing
};

// The option words, in the order of their indexes.
extern const wchar_t opt_list[];

// Settings before parsing: 10000 loops, 5 rounds, nothing selected.
bench_opts default_bench_opts();

// Reads the option words "loops", "repeat" and "loop1" to "loop4" (or any leading part of them,
// the first in that order winning) into `opts`, which already holds the defaults. Words that
// match nothing are skipped.
void parse_bench_opts(int argc, const wchar_t* const* argv, bench_opts* opts);

// With no selector given, every form is timed.
void apply_bench_selection(bench_opts* opts);
