// The keyword-switch facility: a key string becomes the index of a keyword in a list, so a
// caller can switch on a number instead of comparing strings one by one.
//
// Every form returns the index of the matching keyword, or kwsel_none (-1, all bits set) when
// none matches. Callers compare the result as an unsigned number against the highest index they
// handle, so kwsel_none falls to their default arm.
//
// The walker kwsel is inline and needs nothing else. kwsel_fn, kwsel_n_fn, kwsel_a_fn and their
// predicates are in the library libkwsel (kwsel/src/kwsel.cpp): link with the CMake target
// kwsel::kwsel (find_package(kwsel) or add_subdirectory), or with -lkwsel (pkg-config kwsel).
// C++11 suffices.
#pragma once

#include <cstddef>      // size_t
#include <type_traits>  // enable_if, is_convertible: the refusal of a predicate of another type

#include "kwsel/attributes.h"
#include "kwsel/version.h"  // KWSEL_VERSION_MAJOR, _MINOR, _PATCH for those who test it

constexpr int kwsel_none = -1;
// kwsel_ct under kwsel_unique: the key leads two keywords or more and equals none. Negative too,
// so compared as an unsigned number it falls to the default arm as kwsel_none does.
constexpr int kwsel_ambiguous = -2;

// Keyword list: one NUL-terminated string of tokens separated by a separator character.
constexpr wchar_t kwsel_sep = L'|';

// Predicates answer nonzero for equal, 0 for different: a character predicate on two
// characters, a string predicate on the first n characters of two texts. Note that this is the
// reverse of wcsncmp, which returns 0 on equal texts: std::wcsncmp passed as a kwsel_str_pred
// compiles and reverses every answer. A predicate is a function, or a lambda without captures,
// that returns int: the forms call it through a pointer of exactly these types, so a lambda
// returning bool converts to none and is refused with a message that says so.
using kwsel_chr_pred = int (*)(wchar_t a, wchar_t b);
using kwsel_str_pred = int (*)(const wchar_t* a, const wchar_t* b, size_t n);

namespace kwsel_detail {

// The walk that kwsel and kwsel_fn share, not for a caller to name. A key matches the first token
// of which it is a leading part (the whole token, a prefix of it, or the empty key). The list is
// read once from the front, character by character; the key's length is never computed.
template <class CharEq>
KWSEL_ALWAYS_INLINE inline int walk(const wchar_t* key, const wchar_t* list, wchar_t sep,
                                    CharEq eq) {
  const wchar_t* p = list;
  int k = 0;
  wchar_t c = *p;
  while (c != L'\0') {
    // The separator is tested before the end of the list here too: at a token's start c is
    // known not to be NUL, and in this order the compiler enters the loop without a jump.
    const wchar_t* j = key;
    while (c != sep && c != L'\0' && eq(*j, c)) {
      ++p;
      ++j;
      c = *p;
    }
    if (*j == L'\0') {
      return k;
    }
    // With a NUL separator the list is one token, and the loop below would take its terminator
    // for a separator and step past it. Known for kwsel, tested once by kwsel_fn, so the loop can
    // test the separator first, which costs one instruction less per character.
    if (sep == L'\0') {
      return kwsel_none;
    }
    // Skip the rest of the token.
    while (*p != sep) {
      if (*p == L'\0') {
        return kwsel_none;
      }
      ++p;
    }
    ++p;
    ++k;
    c = *p;
  }
  return kwsel_none;
}

}  // namespace kwsel_detail

// The list walker with the separator "|" and plain comparison, expanded at the call site.
KWSEL_ALWAYS_INLINE inline int kwsel(const wchar_t* key, const wchar_t* list) {
  return kwsel_detail::walk(key, list, kwsel_sep, [](wchar_t a, wchar_t b) { return a == b; });
}

// The same walk as kwsel, out of line, with the separator as a parameter and every comparison of
// a key character with a list character made through `eq`.
KWSEL_OUT_OF_LINE int kwsel_fn(const wchar_t* key, const wchar_t* list, wchar_t sep,
                               kwsel_chr_pred eq);

// kwsel_fn with a predicate that is no kwsel_chr_pred (a lambda returning bool, one with
// captures): the one message, instead of a failed conversion.
template <class Pred, class = typename std::enable_if<
                          !std::is_convertible<const Pred&, kwsel_chr_pred>::value>::type>
int kwsel_fn(const wchar_t*, const wchar_t*, wchar_t, const Pred&) {
  static_assert(std::is_convertible<const Pred&, kwsel_chr_pred>::value,
                "kwsel_fn: the predicate must return int (nonzero for equal) and capture "
                "nothing: int eq(wchar_t a, wchar_t b)");
  return kwsel_none;
}

// Exact match of a key whose length the caller knows: tokens of another length are skipped
// without calling `eq_n`, the others are compared whole through it; `eq_n(key, token, key_len)`
// returns nonzero when they are equal (str_eq_n does), and the first such token wins.
KWSEL_OUT_OF_LINE int kwsel_n_fn(const wchar_t* key, size_t key_len, const wchar_t* list,
                                 wchar_t sep, kwsel_str_pred eq_n);

// kwsel_n_fn with a predicate that is no kwsel_str_pred: the one message.
template <class Pred, class = typename std::enable_if<
                          !std::is_convertible<const Pred&, kwsel_str_pred>::value>::type>
int kwsel_n_fn(const wchar_t*, size_t, const wchar_t*, wchar_t, const Pred&) {
  static_assert(std::is_convertible<const Pred&, kwsel_str_pred>::value,
                "kwsel_n_fn: the predicate must return int (nonzero for equal) and capture "
                "nothing: int eq_n(const wchar_t* a, const wchar_t* b, size_t n)");
  return kwsel_none;
}

// Over an array of `count` keywords: the first entry that is a leading part of the key wins
// (the reverse of the list walker, where the key is a leading part of the token).
KWSEL_OUT_OF_LINE int kwsel_a_fn(const wchar_t* key, const wchar_t* const* words, unsigned count);

// Predicates for the forms above, called through their pointers: chr_eq is 1 when a == b, else
// 0; str_eq_n is 1 when the first n characters of a and b are equal (wcsncmp gives 0), else 0.
KWSEL_OUT_OF_LINE int chr_eq(wchar_t a, wchar_t b);
KWSEL_OUT_OF_LINE int str_eq_n(const wchar_t* a, const wchar_t* b, size_t n);
