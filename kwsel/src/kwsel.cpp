// The out-of-line forms of the keyword-switch facility and their predicates.
#include "kwsel/kwsel.h"

#include <cwchar>  // wcslen, wcsncmp

int kwsel_fn(const wchar_t* key, const wchar_t* list, wchar_t sep, kwsel_chr_pred eq) {
  // eq stays a pointer here, so every comparison is a call through it. The separator is tested
  // once here, so the walk that takes it as a variable knows it is not NUL.
  if (sep == L'\0') {
    return kwsel_detail::walk(key, list, L'\0', eq);
  }
  return kwsel_detail::walk(key, list, sep, eq);
}

int kwsel_n_fn(const wchar_t* key, size_t key_len, const wchar_t* list, wchar_t sep,
               kwsel_str_pred eq_n) {
  // An empty list holds no token at all, so not even the empty key matches, as in the walker.
  if (*list == L'\0') {
    return kwsel_none;
  }
  // Positions are indexes into the list, so a token's length is a subtraction; from pointers it
  // would also take a shift on every token.
  size_t b = 0;
  size_t p = 0;
  int k = 0;
  for (;;) {
    while (list[p] != L'\0' && list[p] != sep) {
      ++p;
    }
    if (p - b == key_len && eq_n(key, list + b, key_len)) {
      return k;
    }
    if (list[p] == L'\0') {
      return kwsel_none;
    }
    ++p;
    b = p;
    ++k;
    if (list[p] == L'\0') {
      return kwsel_none;
    }
  }
}

int kwsel_a_fn(const wchar_t* key, const wchar_t* const* words, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    size_t n = wcslen(words[i]);
    if (wcsncmp(key, words[i], n) == 0) {
      return static_cast<int>(i);
    }
  }
  return kwsel_none;
}

int chr_eq(wchar_t a, wchar_t b) {
  return a == b;
}

int str_eq_n(const wchar_t* a, const wchar_t* b, size_t n) {
  return wcsncmp(a, b, n) == 0 ? 1 : 0;
}
