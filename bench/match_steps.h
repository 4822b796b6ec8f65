// The matching step of each index-based workload, named once so the workloads and anything that
// times a step alone expand the same code.
#pragma once

#include <cwchar>  // wcslen

#include "bench/workloads.h"
#include "kwsel/kwsel.h"

KWSEL_ALWAYS_INLINE inline int kwsel_step(const wchar_t* key) {
  return kwsel(key, op_list);
}

KWSEL_ALWAYS_INLINE inline int kwsel_fn_step(const wchar_t* key) {
  return kwsel_fn(key, op_list, kwsel_sep, chr_eq);
}

// The length is part of the measured work: a caller of this form has to know it.
KWSEL_ALWAYS_INLINE inline int kwsel_n_fn_step(const wchar_t* key) {
  return kwsel_n_fn(key, wcslen(key), op_list, kwsel_sep, str_eq_n);
}

KWSEL_ALWAYS_INLINE inline int kwsel_a_fn_step(const wchar_t* key) {
  return kwsel_a_fn(key, op_words, 10);
}
