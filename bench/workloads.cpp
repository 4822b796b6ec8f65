#include "bench/workloads.h"

#include "bench/dispatch.h"
#include "bench/keyword_forms.h"

void scan_kwsel(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_index<op_set>>(argc, argv);
}

void scan_kwsel_fn(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_fn_index<op_set>>(argc, argv);
}

void scan_kwsel_n_fn(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_n_fn_index<op_set>>(argc, argv);
}

void scan_kwsel_a_fn(int argc, const wchar_t* const* argv) {
  index_scan<kwsel_a_fn_index<op_set>>(argc, argv);
}

// The baseline: a chain of whole-string comparisons, one per keyword, that reads a hit's values
// where it finds the keyword.
void scan_tcscmp(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    return tcscmp_chain<op_set>(key, i, [&](int) { return fetch_opt_args(argc, argv, i, &local); });
  });
  keep_alive(&local);
}
