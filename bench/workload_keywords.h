// The workload keywords, defined once as a keyword list; their count and the array of separate
// strings are derived from it at compile time (bench/keyword_lists.h), so no other copy can drift
// from it.
#pragma once

#include <array>
#include <cstddef>  // size_t

#include "bench/keyword_forms.h"  // keyword_record
#include "bench/keyword_lists.h"  // list_token_count, list_as_strings, string_starts
#include "kwsel/kwsel.h"

// The ten keywords in index order. These constants have internal linkage, a copy per translation
// unit: the mingw-w64 i686 linker takes an inline variable from a link-time optimized object and
// the same variable from a plain one for two definitions.
constexpr wchar_t op_list[] = L"add|rem|del|mov|set|get|mul|div|rot|sub";

constexpr size_t op_count = list_token_count(op_list);

constexpr std::array<wchar_t, std::size(op_list)> op_word_text = list_as_strings(op_list);

// The keywords as an array of separate strings, as kwsel_a_fn takes them.
constexpr std::array<const wchar_t*, op_count> op_words = string_starts<op_count>(op_word_text);

// The ten keywords as the set the forms are expanded over.
constexpr keyword_record<std::size(op_list)> op_set = {op_list, op_words.data(), op_count};
