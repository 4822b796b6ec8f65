// The out-of-line forms of the keyword-switch facility and their predicates.
#include "kwsel/kwsel.h"

#include <cwchar>  // wcslen, wcsncmp

int kwsel_fn(const wchar_t* key, const wchar_t* list, wchar_t sep, kwsel_chr_pred eq) {
  const wchar_t* p = list;
  int k = 0;
  wchar_t c = *p;
  while (c != L'\0') {
    const wchar_t* j = key;
    while (c != L'\0' && c != sep && eq(*j, c)) {
      ++p;
      ++j;
      c = *p;
    }
    if (*j == L'\0') {
      return k;
    }
    // Skip the rest of the token, testing for the end of the list first: with a NUL separator
    // the terminator must end the walk, not be stepped over as a separator.
    for (;; ++p) {
      if (*p == L'\0') {
        return kwsel_none;
      }
      if (*p == sep) {
        break;
      }
    }
    ++p;
    ++k;
    c = *p;
  }
  return kwsel_none;
}

int kwsel_n_fn(const wchar_t* key, size_t key_len, const wchar_t* list, wchar_t sep,
               kwsel_str_pred eq_n) {
  // An empty list holds no token at all, so not even the empty key matches, as in the walker.
  if (*list == L'\0') {
    return kwsel_none;
  }
  const wchar_t* b = list;
  const wchar_t* p = list;
  int k = 0;
  for (;;) {
    while (*p != L'\0' && *p != sep) {
      ++p;
    }
    if (static_cast<size_t>(p - b) == key_len && eq_n(key, b, key_len)) {
      return k;
    }
    if (*p == L'\0') {
      return kwsel_none;
    }
    ++p;
    b = p;
    ++k;
    if (*p == L'\0') {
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
