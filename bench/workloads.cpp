#include "bench/workloads.h"

#include "bench/dispatch.h"
#include "bench/match_steps.h"

void scan_kwsel(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_step>(argc, argv);
}

void scan_kwsel_fn(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_fn_step>(argc, argv);
}

void scan_kwsel_n_fn(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_n_fn_step>(argc, argv);
}

void scan_kwsel_a_fn(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_a_fn_step>(argc, argv);
}

// The baseline: a chain of whole-string comparisons, one per keyword.
void scan_tcscmp(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    return tcscmp_chain(key, i, [&](int) { return fetch_opt_args(argc, argv, i, &local); });
  });
  keep_alive(&local);
}
