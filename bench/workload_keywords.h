// The workload keywords, defined once as a keyword list; their count and the array of separate
// strings are derived from it at compile time, so no other copy can drift from it.
#pragma once

#include <array>
#include <cstddef>  // size_t

#include "bench/keyword_forms.h"  // keyword_record
#include "kwsel/kwsel.h"

// The ten keywords in index order. These constants have internal linkage, a copy per translation
// unit: the mingw-w64 i686 linker takes an inline variable from a link-time optimized object and
// the same variable from a plain one for two definitions.
constexpr wchar_t op_list[] = L"add|rem|del|mov|set|get|mul|div|rot|sub";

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

constexpr size_t op_count = list_token_count(op_list);

// The list with every separator turned into a terminator: each keyword a string of its own.
template <size_t N>
constexpr std::array<wchar_t, N> list_as_strings(const wchar_t (&list)[N]) {
  std::array<wchar_t, N> text{};
  for (size_t i = 0; i < N; ++i) {
    text[i] = list[i] == kwsel_sep ? L'\0' : list[i];
  }
  return text;
}

constexpr std::array<wchar_t, std::size(op_list)> op_word_text = list_as_strings(op_list);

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

// The keywords as an array of separate strings, as kwsel_a_fn takes them.
constexpr std::array<const wchar_t*, op_count> op_words = string_starts<op_count>(op_word_text);

// The ten keywords as the set the forms are expanded over.
constexpr keyword_record<std::size(op_list)> op_set = {op_list, op_words.data(), op_count};
