#include "bench/workloads.h"

#include <cwchar>  // wcscmp, wcslen

#include "bench/dispatch.h"
#include "kwsel/kwsel.h"

const wchar_t op_list[] = L"add|rem|del|mov|set|get|mul|div|rot|sub";
const wchar_t* const op_words[10] = {L"add", L"rem", L"del", L"mov", L"set",
                                     L"get", L"mul", L"div", L"rot", L"sub"};

void scan_kwsel(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    return dispatch_op(kwsel(key, op_list), argc, argv, i, &local);
  });
  keep_alive(&local);
}

void scan_kwsel_fn(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    return dispatch_op(kwsel_fn(key, op_list, kwsel_sep, chr_eq), argc, argv, i, &local);
  });
  keep_alive(&local);
}

void scan_kwsel_n_fn(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    // The length is part of the measured work: a caller of this form has to know it.
    size_t len = wcslen(key);
    return dispatch_op(kwsel_n_fn(key, len, op_list, kwsel_sep, str_eq_n), argc, argv, i, &local);
  });
  keep_alive(&local);
}

void scan_kwsel_a_fn(int argc, const wchar_t* const* argv) {
  opt_args local;
  dispatch_scan(argc, argv, [&](int i, const wchar_t* key) {
    return dispatch_op(kwsel_a_fn(key, op_words, 10), argc, argv, i, &local);
  });
  keep_alive(&local);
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
