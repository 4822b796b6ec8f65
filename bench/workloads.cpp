#include "bench/workloads.h"

#include <cwchar>  // wcscmp

#include "bench/dispatch.h"
#include "bench/match_steps.h"

const wchar_t op_list[] = L"add|rem|del|mov|set|get|mul|div|rot|sub";
const wchar_t* const op_words[10] = {L"add", L"rem", L"del", L"mov", L"set",
                                     L"get", L"mul", L"div", L"rot", L"sub"};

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

// The baseline: a chain of whole-string comparisons, one literal per keyword.
void scan_tcscmp(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    if (wcscmp(key, L"add") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"rem") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"del") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"mov") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"set") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"get") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"mul") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"div") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"rot") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    } else if (wcscmp(key, L"sub") == 0) {
      i = fetch_opt_args(argc, argv, i, &local);
    }
    return i;
  });
  keep_alive(&local);
}
