// The techniques a programmer would pick instead of kwsel. All but two have the whole-word
// semantics of the comparison chain: a key selects the keyword it equals, anything else is a miss;
// re2c_prefix and kwsel_ct have kwsel's. Each comes as a matcher (key -> index or kwsel_none),
// inline here so a scan and a single-key benchmark expand it the same way, and as a dispatch scan
// of the workloads' shape (see peers.cpp).
#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/hash/hash.h>
#include <absl/types/span.h>

#include <algorithm>  // lower_bound
#include <array>
#include <cstddef>
#include <cstdint>
#include <cwchar>  // wcscmp
#include <string_view>
#include <unordered_map>

#include "bench/match_steps.h"
#include "bench/option_values.h"
#include "bench/workloads.h"
#include "kwsel/kwsel.h"
#include "kwsel/kwsel_ct.h"
#include "re2c_keywords.h"  // re2c_index, re2c_prefix_index: generated from op_list by re2c
#include "suite/gperf_keywords.h"

// The baseline's comparison chain as a matcher, keyword by keyword in index order: the reference
// every peer is tested against, and the baseline's single-key benchmark.
KWSEL_ALWAYS_INLINE inline int tcscmp_index(const wchar_t* key) {
  return tcscmp_chain(key, kwsel_none, [](int index) { return index; });
}

// gperf hashes bytes, and the keywords are ASCII. A wide key is narrowed to char only while every
// character is ASCII and it is no longer than the longest keyword; any other key cannot equal a
// keyword and is a miss without hashing (narrowing a wider character would alias it to an
// unrelated byte).
KWSEL_ALWAYS_INLINE inline int gperf_index(const wchar_t* key) {
  char narrow[op_keyword_max_length + 1];
  size_t len = 0;
  for (; key[len] != L'\0'; ++len) {
    if (len == op_keyword_max_length || static_cast<uint32_t>(key[len]) > 0x7F) {
      return kwsel_none;
    }
    narrow[len] = static_cast<char>(key[len]);
  }
  narrow[len] = '\0';
  const op_keyword* hit = find_op_keyword(narrow, len);
  return hit != nullptr ? hit->index : kwsel_none;
}

// Built once, before main, from op_words.
extern const std::unordered_map<std::wstring_view, int> op_word_map;

KWSEL_ALWAYS_INLINE inline int unordered_map_index(const wchar_t* key) {
  auto hit = op_word_map.find(std::wstring_view(key));
  return hit != op_word_map.end() ? hit->second : kwsel_none;
}

// Abseil hashes std::wstring but (in Debian's version) not std::wstring_view: the view's
// characters are hashed as the span of them, which is what Abseil hashes a std::wstring by.
struct wide_view_hash {
  size_t operator()(std::wstring_view key) const {
    return absl::Hash<absl::Span<const wchar_t>>{}(
        absl::Span<const wchar_t>(key.data(), key.size()));
  }
};

// Built once, before main, from op_words.
extern const absl::flat_hash_map<std::wstring_view, int, wide_view_hash> op_word_flat_map;

KWSEL_ALWAYS_INLINE inline int flat_hash_map_index(const wchar_t* key) {
  auto hit = op_word_flat_map.find(std::wstring_view(key));
  return hit != op_word_flat_map.end() ? hit->second : kwsel_none;
}

struct sorted_op_word {
  const wchar_t* word;
  int index;
};

// The workload keywords in wcscmp order, each with its index, sorted at compile time.
constexpr std::array<sorted_op_word, op_count> sort_op_words() {
  std::array<sorted_op_word, op_count> sorted{};
  for (size_t i = 0; i < op_count; ++i) {
    sorted_op_word entry{op_words[i], static_cast<int>(i)};
    size_t j = i;
    for (; j > 0 && std::wstring_view(entry.word) < std::wstring_view(sorted[j - 1].word); --j) {
      sorted[j] = sorted[j - 1];
    }
    sorted[j] = entry;
  }
  return sorted;
}

constexpr std::array<sorted_op_word, op_count> sorted_op_words = sort_op_words();

KWSEL_ALWAYS_INLINE inline int binary_search_index(const wchar_t* key) {
  const sorted_op_word* end = sorted_op_words.data() + sorted_op_words.size();
  const sorted_op_word* hit = std::lower_bound(
      sorted_op_words.data(), end, key,
      [](const sorted_op_word& e, const wchar_t* k) { return wcscmp(e.word, k) < 0; });
  return hit != end && wcscmp(hit->word, key) == 0 ? hit->index : kwsel_none;
}

// Written by hand: the length first (counting no further than one past the longest keyword), then
// the characters.
KWSEL_ALWAYS_INLINE inline int switch_index(const wchar_t* key) {
  size_t len = 0;
  while (len < 4 && key[len] != L'\0') {
    ++len;
  }
  switch (len) {
    case 3:
      switch (key[0]) {
        case L'a':
          return key[1] == L'd' && key[2] == L'd' ? 0 : kwsel_none;
        case L'd':
          if (key[1] == L'e' && key[2] == L'l') {
            return 2;
          }
          return key[1] == L'i' && key[2] == L'v' ? 7 : kwsel_none;
        case L'g':
          return key[1] == L'e' && key[2] == L't' ? 5 : kwsel_none;
        case L'm':
          if (key[1] == L'o' && key[2] == L'v') {
            return 3;
          }
          return key[1] == L'u' && key[2] == L'l' ? 6 : kwsel_none;
        case L'r':
          if (key[1] == L'e' && key[2] == L'm') {
            return 1;
          }
          return key[1] == L'o' && key[2] == L't' ? 8 : kwsel_none;
        case L's':
          if (key[1] == L'e' && key[2] == L't') {
            return 4;
          }
          return key[1] == L'u' && key[2] == L'b' ? 9 : kwsel_none;
        default:
          return kwsel_none;
      }
    default:
      return kwsel_none;
  }
}

// kwsel_ct, kwsel's semantics through a perfect hash found at compile time. Unlike the peers it
// dispatches leading parts, so it is tested against kwsel, not against the chain.
KWSEL_ALWAYS_INLINE inline int kwsel_ct_index(const wchar_t* key) {
  return kwsel_ct<op_list>(key);
}

// What a scan dispatched at one option word: the word's index in the argument vector, the match
// result, and on a hit the values read.
struct dispatch_event {
  int arg;
  int match;
  opt_args values;
};

// Enough for the longest named workload, the stream.
constexpr int dispatch_trace_capacity = 8192;

struct dispatch_trace {
  int count;  // events seen; only the first dispatch_trace_capacity are kept
  dispatch_event events[dispatch_trace_capacity];
};

struct peer_technique {
  const char* name;
  int (*match)(const wchar_t* key);  // the matcher, out of line for tests
  bench_workload scan;               // the timed dispatch scan
  // The same scan, expanded from the same code, recording what it dispatches.
  void (*trace)(int argc, const wchar_t* const* argv, dispatch_trace* out);
};

// The peers with the baseline's whole-word semantics.
extern const peer_technique peer_techniques[6];

// The peers with kwsel's semantics: a key selects the first keyword of which it is a leading part.
extern const peer_technique leading_part_peers[2];
