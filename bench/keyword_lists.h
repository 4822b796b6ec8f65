// Helpers over a keyword list ("first|second|..."), evaluated at compile time: its count of
// tokens, the same keywords as separate strings, and the longest of them. The workload keywords
// and every generated set of the suite derive their forms with them, from the one list each.
#pragma once

#include <array>
#include <cstddef>  // size_t

#include "kwsel/kwsel.h"  // kwsel_sep

// Tokens in a list: one more than its separators, none in an empty list.
constexpr size_t list_token_count(const wchar_t* list) {
  if (*list == L'\0') {
    return 0;
  }
  size_t count = 1;
  for (; *list != L'\0'; ++list) {
    count += *list == kwsel_sep;
  }
  return count;
}

// The list with every separator turned into a terminator: each keyword a string of its own.
template <size_t N>
constexpr std::array<wchar_t, N> list_as_strings(const wchar_t (&list)[N]) {
  std::array<wchar_t, N> text{};
  for (size_t i = 0; i < N; ++i) {
    text[i] = list[i] == kwsel_sep ? L'\0' : list[i];
  }
  return text;
}

// The start of each string in `text`, in order.
template <size_t Count, size_t N>
constexpr std::array<const wchar_t*, Count> string_starts(const std::array<wchar_t, N>& text) {
  std::array<const wchar_t*, Count> starts{};
  size_t next = 0;
  for (size_t i = 0; i < Count; ++i) {
    starts[i] = &text[next];
    while (text[next] != L'\0') {
      ++next;
    }
    ++next;
  }
  return starts;
}

// Characters of the longest of `count` keywords.
constexpr size_t longest_keyword(const wchar_t* const* words, size_t count) {
  size_t longest = 0;
  for (size_t i = 0; i < count; ++i) {
    size_t len = 0;
    while (words[i][len] != L'\0') {
      ++len;
    }
    longest = len > longest ? len : longest;
  }
  return longest;
}
