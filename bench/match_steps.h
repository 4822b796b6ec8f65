// The matching step of each index-based workload, named once so the workloads and anything that
// times a step alone expand the same code.
#pragma once

#include <cstddef>  // size_t
#include <cwchar>   // wcscmp, wcslen
#include <utility>  // index_sequence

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
  return kwsel_a_fn(key, op_words.data(), op_count);
}

// The baseline's comparison chain, an if / else-if chain of whole-string comparisons: the key
// against each keyword in index order, the first equal one ending it with on_hit(its index), whose
// result it returns; when none is equal it returns `otherwise`. The timed scan and every check of
// the chain expand this one definition, one comparison per keyword.
template <class OnHit, size_t... K>
KWSEL_ALWAYS_INLINE inline int tcscmp_chain(const wchar_t* key, int otherwise, OnHit on_hit,
                                            std::index_sequence<K...>) {
  int result = otherwise;
  static_cast<void>(
      ((wcscmp(key, op_words[K]) == 0 && (result = on_hit(static_cast<int>(K)), true)) || ...));
  return result;
}

template <class OnHit>
KWSEL_ALWAYS_INLINE inline int tcscmp_chain(const wchar_t* key, int otherwise, OnHit on_hit) {
  return tcscmp_chain(key, otherwise, on_hit, std::make_index_sequence<op_count>());
}
