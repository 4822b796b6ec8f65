// kwsel's four forms and the baseline's comparison chain, each defined once over a keyword set:
// kwsel64's workloads expand them over the ten workload keywords, the suite's programs over their
// sets, so a change to how a form is called is made here and reaches every program that times it.
// Nothing here depends on more than the facility: bench/ is built for every target.
#pragma once

#include <algorithm>  // min
#include <cstddef>    // size_t
#include <cwchar>     // wcscmp, wcslen
#include <utility>    // index_sequence

#include "kwsel/kwsel.h"

// A keyword set as the forms take it: the list the walkers read and the same keywords as separate
// strings. A constexpr record, passed to the forms by reference as a template parameter, so every
// field is a constant where a form is expanded. ListSize is the list's size, which the compiled
// form needs.
template <size_t ListSize>
struct keyword_record {
  const wchar_t (&list)[ListSize];  // "first|second|...", as the walker forms take it
  const wchar_t* const* words;      // the same keywords, one string each, in index order
  size_t count;
};

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_index(const wchar_t* key) {
  return kwsel(key, Set.list);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_fn_index(const wchar_t* key) {
  return kwsel_fn(key, Set.list, kwsel_sep, chr_eq);
}

// The length is part of the measured work: a caller of this form has to know it.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_n_fn_index(const wchar_t* key) {
  return kwsel_n_fn(key, wcslen(key), Set.list, kwsel_sep, str_eq_n);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_a_fn_index(const wchar_t* key) {
  return kwsel_a_fn(key, Set.words, static_cast<unsigned>(Set.count));
}

// The baseline's comparison chain, an if / else-if chain of whole-string comparisons: the key
// against each keyword in index order, the first equal one ending it with on_hit(its index), whose
// result the chain returns; when none is equal it returns `otherwise`. One comparison per keyword,
// expanded in blocks of 128 keywords, each block one fold: clang refuses to nest a fold deeper
// than 256.
constexpr size_t chain_block = 128;

template <const auto& Set, size_t First, class OnHit, size_t... K>
KWSEL_ALWAYS_INLINE inline bool chain_part(const wchar_t* key, int* result, OnHit& on_hit,
                                           std::index_sequence<K...>) {
  return ((wcscmp(key, Set.words[First + K]) == 0 &&
           (*result = on_hit(static_cast<int>(First + K)), true)) ||
          ...);
}

template <const auto& Set, size_t First, class OnHit>
KWSEL_ALWAYS_INLINE inline bool chain_from(const wchar_t* key, int* result, OnHit& on_hit) {
  constexpr size_t count = std::min(chain_block, Set.count - First);
  if (chain_part<Set, First>(key, result, on_hit, std::make_index_sequence<count>())) {
    return true;
  }
  if constexpr (First + count < Set.count) {
    return chain_from<Set, First + count>(key, result, on_hit);
  } else {
    return false;
  }
}

template <const auto& Set, class OnHit>
KWSEL_ALWAYS_INLINE inline int tcscmp_chain(const wchar_t* key, int otherwise, OnHit on_hit) {
  int result = otherwise;
  chain_from<Set, 0>(key, &result, on_hit);
  return result;
}

// The chain as a matcher: the index of the keyword the key equals, or kwsel_none.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int tcscmp_index(const wchar_t* key) {
  return tcscmp_chain<Set>(key, kwsel_none, [](int index) { return index; });
}
