// Every technique over one generated keyword set. This file is compiled once per set, with that
// set's directory on the include path: keywords.h holds its list and stream, keywords_gperf.inc
// and keywords_re2c.inc what gperf and re2c made of it, keywords_switch.inc a switch shaped as one
// would write it by hand. Everything here but the set's record has internal linkage, so the sets
// cannot clash.
#include <absl/container/flat_hash_map.h>
#include <absl/hash/hash.h>

#include <algorithm>  // sort, lower_bound
#include <array>
#include <cstdint>
#include <cstring>  // memcmp, strncmp: gperf's lookup uses them
#include <cwchar>   // wcscmp, wcslen
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>  // index_sequence

#include "bench/workload_keywords.h"  // list_token_count, list_as_strings, string_starts
#include "keywords.h"                 // the set: generated
#include "kwsel/kwsel.h"
#include "kwsel/kwsel_ct.h"
#include "suite/scaling/scaling_set.h"

namespace {

using scaling_data::keyword_list;
using scaling_data::stream;

constexpr size_t keyword_count = list_token_count(keyword_list);
constexpr std::array<wchar_t, std::size(keyword_list)> keyword_text = list_as_strings(keyword_list);
constexpr std::array<const wchar_t*, keyword_count> keywords =
    string_starts<keyword_count>(keyword_text);

constexpr size_t stream_length = std::size(stream);

constexpr std::array<const wchar_t*, stream_length> keys_of_stream() {
  std::array<const wchar_t*, stream_length> keys{};
  for (size_t i = 0; i < stream_length; ++i) {
    keys[i] = stream[i].key;
  }
  return keys;
}

constexpr std::array<const wchar_t*, stream_length> stream_keys = keys_of_stream();

// The comparison chain, expanded as the baseline's is: one wcscmp per keyword in index order, the
// first equal one ending it. It is expanded in blocks of 128 keywords, each block one fold: clang
// refuses to nest a fold deeper than 256.
constexpr size_t chain_block = 128;

template <size_t First, size_t... K>
KWSEL_ALWAYS_INLINE inline bool chain_part(const wchar_t* key, int* result,
                                           std::index_sequence<K...>) {
  return (
      (wcscmp(key, keywords[First + K]) == 0 && (*result = static_cast<int>(First + K), true)) ||
      ...);
}

template <size_t First>
KWSEL_ALWAYS_INLINE inline bool chain_from(const wchar_t* key, int* result) {
  constexpr size_t count = std::min(chain_block, keyword_count - First);
  if (chain_part<First>(key, result, std::make_index_sequence<count>())) {
    return true;
  }
  if constexpr (First + count < keyword_count) {
    return chain_from<First + count>(key, result);
  } else {
    return false;
  }
}

KWSEL_ALWAYS_INLINE inline int tcscmp_index(const wchar_t* key) {
  int result = kwsel_none;
  chain_from<0>(key, &result);
  return result;
}

KWSEL_ALWAYS_INLINE inline int kwsel_index(const wchar_t* key) {
  return kwsel(key, keyword_list);
}

KWSEL_ALWAYS_INLINE inline int kwsel_fn_index(const wchar_t* key) {
  return kwsel_fn(key, keyword_list, kwsel_sep, chr_eq);
}

// The length is part of the measured work: a caller of this form has to know it.
KWSEL_ALWAYS_INLINE inline int kwsel_n_fn_index(const wchar_t* key) {
  return kwsel_n_fn(key, wcslen(key), keyword_list, kwsel_sep, str_eq_n);
}

KWSEL_ALWAYS_INLINE inline int kwsel_a_fn_index(const wchar_t* key) {
  return kwsel_a_fn(key, keywords.data(), keyword_count);
}

// gperf's table and lookup for this set, private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "keywords_gperf.inc"
#pragma GCC diagnostic pop

// gperf hashes bytes and the keywords are ASCII: a key is narrowed only while every character is
// ASCII and it is no longer than the longest keyword; any other key is a miss without hashing.
KWSEL_ALWAYS_INLINE inline int gperf_index(const wchar_t* key) {
  char narrow[SCALING_MAX_WORD_LENGTH + 1];
  size_t len = 0;
  for (; key[len] != L'\0'; ++len) {
    if (len == SCALING_MAX_WORD_LENGTH || static_cast<uint32_t>(key[len]) > 0x7F) {
      return kwsel_none;
    }
    narrow[len] = static_cast<char>(key[len]);
  }
  narrow[len] = '\0';
  const scaling_keyword* hit = scaling_keyword_table::in_word_set(narrow, len);
  return hit != nullptr ? hit->index : kwsel_none;
}

// re2c's whole-word matcher for this set: re2c_index.
#include "keywords_re2c.inc"

// The hand switch's shape, generated for this set: switch_index.
#include "keywords_switch.inc"

// Both maps are built once, before main.
const std::unordered_map<std::wstring_view, int> keyword_map = [] {
  std::unordered_map<std::wstring_view, int> map;
  for (size_t i = 0; i < keyword_count; ++i) {
    map.emplace(keywords[i], static_cast<int>(i));
  }
  return map;
}();

KWSEL_ALWAYS_INLINE inline int unordered_map_index(const wchar_t* key) {
  auto hit = keyword_map.find(std::wstring_view(key));
  return hit != keyword_map.end() ? hit->second : kwsel_none;
}

// This absl has no hash of wide string views; a key's hash is absl's hash of its bytes.
struct wide_view_hash {
  size_t operator()(std::wstring_view text) const {
    return absl::Hash<absl::string_view>{}(absl::string_view(
        reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
  }
};

const absl::flat_hash_map<std::wstring_view, int, wide_view_hash> keyword_flat_map = [] {
  absl::flat_hash_map<std::wstring_view, int, wide_view_hash> map;
  for (size_t i = 0; i < keyword_count; ++i) {
    map.emplace(keywords[i], static_cast<int>(i));
  }
  return map;
}();

KWSEL_ALWAYS_INLINE inline int flat_hash_map_index(const wchar_t* key) {
  auto hit = keyword_flat_map.find(std::wstring_view(key));
  return hit != keyword_flat_map.end() ? hit->second : kwsel_none;
}

struct sorted_keyword {
  const wchar_t* word;
  int index;
};

// The keywords in wcscmp order, each with its index, sorted before main.
const std::array<sorted_keyword, keyword_count> sorted_keywords = [] {
  std::array<sorted_keyword, keyword_count> sorted{};
  for (size_t i = 0; i < keyword_count; ++i) {
    sorted[i] = sorted_keyword{keywords[i], static_cast<int>(i)};
  }
  std::sort(sorted.begin(), sorted.end(), [](const sorted_keyword& a, const sorted_keyword& b) {
    return wcscmp(a.word, b.word) < 0;
  });
  return sorted;
}();

KWSEL_ALWAYS_INLINE inline int binary_search_index(const wchar_t* key) {
  const sorted_keyword* end = sorted_keywords.data() + sorted_keywords.size();
  const sorted_keyword* hit = std::lower_bound(
      sorted_keywords.data(), end, key,
      [](const sorted_keyword& e, const wchar_t* k) { return wcscmp(e.word, k) < 0; });
  return hit != end && wcscmp(hit->word, key) == 0 ? hit->index : kwsel_none;
}

// One pass over the keys, the matcher expanded in the loop; out of line, so the benchmark's call
// through a pointer is a real call and the keys are not known to it.
template <int (*Match)(const wchar_t*)>
KWSEL_OUT_OF_LINE long timed_pass(const wchar_t* const* keys, size_t count) {
  long sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += Match(keys[i]);
  }
  return sum;
}

template <int (*Match)(const wchar_t*)>
int match_alone(const wchar_t* key) {
  return Match(key);
}

KWSEL_ALWAYS_INLINE inline int kwsel_ct_index(const wchar_t* key) {
  return kwsel_ct<keyword_list>(key);
}

// One line per technique, so its matcher and its timed pass cannot come apart.
template <int (*Match)(const wchar_t*)>
constexpr scaling_technique technique(const char* name, scaling_semantics semantics) {
  return scaling_technique{name, semantics, match_alone<Match>, timed_pass<Match>};
}

// The order of the table and the chart's legend: the baseline, kwsel's forms, then the peers. A
// technique joins every set, the tests (against its semantics), kwsel_scaling, the instruction
// counts and the chart with one line here.
const scaling_technique techniques[] = {
    technique<tcscmp_index>("_tcscmp", scaling_whole_word),
    technique<kwsel_index>("kwsel", scaling_key_leads),
    technique<kwsel_fn_index>("kwsel_fn", scaling_key_leads),
    technique<kwsel_n_fn_index>("kwsel_n_fn", scaling_whole_word),
    technique<kwsel_a_fn_index>("kwsel_a_fn", scaling_keyword_leads),
    technique<gperf_index>("gperf", scaling_whole_word),
    technique<re2c_index>("re2c", scaling_whole_word),
    technique<unordered_map_index>("unordered_map", scaling_whole_word),
    technique<flat_hash_map_index>("flat_hash_map", scaling_whole_word),
    technique<binary_search_index>("binary_search", scaling_whole_word),
    technique<switch_index>("switch", scaling_whole_word),
    technique<kwsel_ct_index>("kwsel_ct", scaling_key_leads),
};

}  // namespace

extern const scaling_set SCALING_SET_RECORD;
const scaling_set SCALING_SET_RECORD = {
    scaling_data::set_name,
    scaling_data::set_generated,
    keyword_count,
    keyword_list,
    keywords.data(),
    stream,
    stream_keys.data(),
    stream_length,
    techniques,
    std::size(techniques),
};
