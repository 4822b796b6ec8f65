#include "bench/bench_options.h"

#include "bench/dispatch.h"
#include "kwsel/kwsel.h"

const wchar_t opt_list[] = L"loops|repeat|loop1|loop2|loop3|loop4";

bench_opts default_bench_opts() {
  bench_opts opts{};
  opts.loops.val[0] = 10000;
  opts.loops.cnt = 1;
  opts.repeat.val[0] = 5;
  opts.repeat.cnt = 1;
  return opts;
}

void parse_bench_opts(int argc, const wchar_t* const* argv, bench_opts* opts) {
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    switch (static_cast<unsigned>(kwsel(key, opt_list))) {
      case 0:
        return fetch_opt_args(argc, argv, i, &opts->loops);
      case 1:
        return fetch_opt_args(argc, argv, i, &opts->repeat);
      case 2:
        opts->sel |= sel_any | sel_fn;
        return i;
      case 3:
        opts->sel |= sel_any | sel_tcscmp;
        return i;
      case 4:
        opts->sel |= sel_any | sel_kwsel;
        return i;
      case 5:
        opts->sel |= sel_any | sel_n_fn;
        return i;
      case 6:
        // No word of opt_list has this index: the kwsel_a_fn form runs only when nothing is
        // selected. The arm keeps the table complete for a seventh word.
        opts->sel |= sel_any | sel_a_fn;
        return i;
      default:
        return i;
    }
  });
}

void apply_bench_selection(bench_opts* opts) {
  if ((opts->sel & sel_any) == 0) {
    opts->sel |= sel_all_forms;
  }
}
