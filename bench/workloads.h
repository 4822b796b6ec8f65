// The five timed workloads, one per dispatch strategy. Each scans the whole argument vector,
// matches every option word against the ten workload keywords and reads the values of those that
// match into an opt_args of its own; it has no effect but the time it takes.
#pragma once

#include "bench/workload_keywords.h"
#include "kwsel/attributes.h"

using bench_workload = void (*)(int argc, const wchar_t* const* argv);

// Out of line so that the runner's call through its table is a real call in every build.
KWSEL_OUT_OF_LINE void scan_kwsel(int argc, const wchar_t* const* argv);
KWSEL_OUT_OF_LINE void scan_kwsel_fn(int argc, const wchar_t* const* argv);
KWSEL_OUT_OF_LINE void scan_kwsel_n_fn(int argc, const wchar_t* const* argv);
KWSEL_OUT_OF_LINE void scan_kwsel_a_fn(int argc, const wchar_t* const* argv);
KWSEL_OUT_OF_LINE void scan_tcscmp(int argc, const wchar_t* const* argv);
