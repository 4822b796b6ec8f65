// Every technique the suite times, defined once: its name, what it accepts and its matcher, a
// template over a keyword set. kwsel_bench instantiates them over the ten workload keywords,
// kwsel_scaling over each generated set, so a technique is the same code in both programs. What is
// generated per set (gperf's table, the re2c matchers, the switch) comes with the set's record.
#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/hash/hash.h>
#include <absl/types/span.h>

#include <algorithm>  // min, sort, lower_bound
#include <array>
#include <cstddef>
#include <cstdint>
#include <cwchar>  // wcscmp, wcslen
#include <string_view>
#include <unordered_map>
#include <utility>  // index_sequence

#include "bench/keyword_forms.h"  // the forms and the chain, over a keyword_record
#include "bench/keyword_lists.h"  // longest_keyword
#include "kwsel/kwsel.h"
#include "kwsel/kwsel_ct.h"
#include "suite/technique_listing.h"

using key_matcher = int (*)(const wchar_t* key);

// A matcher as a function of its own, for the tests that call each technique through its record
// (the timed code expands the matcher in its loop instead).
template <int (*Match)(const wchar_t*)>
int out_of_line_matcher(const wchar_t* key) {
  return Match(key);
}

// What the generators make of a keyword set, one line a matcher: X(NAME, PARAMETERS), each
// giving the index of the keyword its key spells, else kwsel_none. gperf's and triehash's take
// the key narrowed to `length` bytes (narrowed_lookup below), the others the wide key; the
// *_icase ones were generated to take ASCII letters in either case. Every set defines each of
// them by its NAME in a namespace of its own (the workload keywords' workload_generated, a
// generated set's SCALING_SET_NAMESPACE), from the sources the generator's build rule makes; this
// list is what declares them there, makes the fields of keyword_set and fills them, so a
// generator's matcher joins every set with its line here.
#define KWSEL_GENERATED_MATCHERS(X)                                 \
  X(gperf_lookup, (const char* bytes, size_t length))               \
  X(gperf_icase_lookup, (const char* bytes, size_t length))         \
  X(triehash_lookup, (const char* bytes, size_t length))            \
  X(triehash_icase_lookup, (const char* bytes, size_t length))      \
  X(re2c_match, (const wchar_t* key))   /* re2c's whole-word DFA */ \
  X(switch_match, (const wchar_t* key)) /* a switch shaped as one would write it by hand */

#define KWSEL_GENERATED_DECLARATION(NAME, PARAMETERS) int NAME PARAMETERS;
#define KWSEL_GENERATED_FIELD(NAME, PARAMETERS) int(*NAME) PARAMETERS = nullptr;
#define KWSEL_GENERATED_POINTER(NAME, PARAMETERS) set->NAME = NAME;

// Expanded in the namespace of one set's generated code: the declaration of every generated
// matcher, and point_at_generated(&set), which points each field of the set's record at the
// matcher of its name. A namespace that defines a matcher inline defines it after this.
#define KWSEL_DECLARE_GENERATED_MATCHERS                \
  KWSEL_GENERATED_MATCHERS(KWSEL_GENERATED_DECLARATION) \
  template <class Set>                                  \
  constexpr void point_at_generated(Set* set) {         \
    KWSEL_GENERATED_MATCHERS(KWSEL_GENERATED_POINTER)   \
  }

// A keyword set and the matchers generated from it: the record the forms take (bench/), with
// what the peers need. A constexpr record, passed to the techniques by reference as a template
// parameter, so every field is known where a matcher is expanded and the generated matchers are
// direct calls. Made by keyword_set_of, then given its generated matchers by the
// point_at_generated of their namespace.
template <size_t ListSize>
struct keyword_set : keyword_record<ListSize> {
  size_t longest = 0;  // characters of the longest keyword
  KWSEL_GENERATED_MATCHERS(KWSEL_GENERATED_FIELD)
  key_matcher re2c_prefix = nullptr;  // re2c's DFA of every leading part, set by with_re2c_prefix
  // Whether re2c_prefix was generated: a flag, since comparing a function's address with null is
  // no constant expression in an AddressSanitizer build.
  bool offers_re2c_prefix = false;
};

// The set of a keyword record with nothing generated yet, its longest keyword counted.
template <size_t ListSize>
constexpr keyword_set<ListSize> keyword_set_of(const keyword_record<ListSize>& record) {
  keyword_set<ListSize> set{record};
  set.longest = longest_keyword(record.words, record.count);
  return set;
}

// re2c's matcher of every leading part, for a set it was generated for (the workload keywords
// alone), and the flag that says so.
template <size_t ListSize>
constexpr void with_re2c_prefix(keyword_set<ListSize>* set, key_matcher match) {
  set->re2c_prefix = match;
  set->offers_re2c_prefix = true;
}

// kwsel's semantics through a perfect hash found at compile time; offered only where
// kwsel_ct_fits holds.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_ct_index(const wchar_t* key) {
  return kwsel_ct<Set.list>(key);
}

// The compiled form under the rule of unique abbreviations: the same hash and table, with other
// answers in it (kwsel_ambiguous where the key leads two keywords or more and equals none).
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_ct_unique_index(const wchar_t* key) {
  return kwsel_ct<Set.list, kwsel_unique>(key);
}

// kwsel_ct given the key's length, as a parser that holds its tokens' lengths calls it: it reads
// exactly that many characters and never looks for a terminator.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_ct_n_index(const wchar_t* key, size_t length) {
  return kwsel_ct<Set.list>(key, length);
}

// kwsel_ct with ASCII letters in either case, the folding compiled into the table.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_ct_fold_index(const wchar_t* key) {
  return kwsel_ct<Set.list, kwsel_fold_case>(key);
}

// kwsel_ct under the whole-word rule: the keyword the key equals, or kwsel_none, the semantics of
// gperf and re2c; its table holds the keywords alone, no leading parts.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_ct_exact_index(const wchar_t* key) {
  return kwsel_ct<Set.list, kwsel_exact>(key);
}

// Whole words with ASCII letters in either case, gperf --ignore-case's semantics.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int kwsel_ct_exact_fold_index(const wchar_t* key) {
  return kwsel_ct<Set.list, kwsel_exact | kwsel_fold_case>(key);
}

// gperf and triehash match bytes, and the keywords are ASCII. A wide key is narrowed to char only
// while every character is ASCII and it is no longer than the longest keyword; any other key
// cannot equal a keyword and is a miss without hashing (narrowing a wider character would alias
// it to an unrelated byte). Every lookup gperf or triehash made for a set goes through this
// narrowing.
template <size_t Longest>
KWSEL_ALWAYS_INLINE inline int narrowed_lookup(const wchar_t* key,
                                               int (*lookup)(const char*, size_t)) {
  char narrow[Longest + 1];
  size_t len = 0;
  for (; key[len] != L'\0'; ++len) {
    if (len == Longest || static_cast<uint32_t>(key[len]) > 0x7F) {
      return kwsel_none;
    }
    narrow[len] = static_cast<char>(key[len]);
  }
  narrow[len] = '\0';
  return lookup(narrow, len);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int gperf_index(const wchar_t* key) {
  constexpr int (*lookup)(const char*, size_t) = Set.gperf_lookup;
  return narrowed_lookup<Set.longest>(key, lookup);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int gperf_icase_index(const wchar_t* key) {
  constexpr int (*lookup)(const char*, size_t) = Set.gperf_icase_lookup;
  return narrowed_lookup<Set.longest>(key, lookup);
}

// triehash's matchers: a switch on the length, then on the bytes, 8, 4 or 1 at a time.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int triehash_index(const wchar_t* key) {
  constexpr int (*lookup)(const char*, size_t) = Set.triehash_lookup;
  return narrowed_lookup<Set.longest>(key, lookup);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int triehash_icase_index(const wchar_t* key) {
  constexpr int (*lookup)(const char*, size_t) = Set.triehash_icase_lookup;
  return narrowed_lookup<Set.longest>(key, lookup);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int re2c_index(const wchar_t* key) {
  constexpr key_matcher match = Set.re2c_match;
  return match(key);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int re2c_prefix_index(const wchar_t* key) {
  constexpr key_matcher match = Set.re2c_prefix;
  return match(key);
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int switch_index(const wchar_t* key) {
  constexpr key_matcher match = Set.switch_match;
  return match(key);
}

// Abseil hashes std::wstring but (in Debian's version) not std::wstring_view. The view's
// characters are hashed as the span of them, which is what Abseil hashes a std::wstring by, so the
// map costs what a map keyed by std::wstring would; hashing the view's bytes as a string_view
// would be a hash of our own making.
struct wide_view_hash {
  size_t operator()(std::wstring_view key) const {
    return absl::Hash<absl::Span<const wchar_t>>{}(
        absl::Span<const wchar_t>(key.data(), key.size()));
  }
};

template <class Map, const auto& Set>
Map keyword_map_of() {
  Map map;
  for (size_t i = 0; i < Set.count; ++i) {
    map.emplace(Set.words[i], static_cast<int>(i));
  }
  return map;
}

// Both maps are built once, before main.
template <const auto& Set>
const std::unordered_map<std::wstring_view, int> keyword_map =
    keyword_map_of<std::unordered_map<std::wstring_view, int>, Set>();

template <const auto& Set>
const absl::flat_hash_map<std::wstring_view, int, wide_view_hash> keyword_flat_map =
    keyword_map_of<absl::flat_hash_map<std::wstring_view, int, wide_view_hash>, Set>();

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int unordered_map_index(const wchar_t* key) {
  auto hit = keyword_map<Set>.find(std::wstring_view(key));
  return hit != keyword_map<Set>.end() ? hit->second : kwsel_none;
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int flat_hash_map_index(const wchar_t* key) {
  auto hit = keyword_flat_map<Set>.find(std::wstring_view(key));
  return hit != keyword_flat_map<Set>.end() ? hit->second : kwsel_none;
}

struct sorted_keyword {
  const wchar_t* word;
  int index;
};

// The keywords in wcscmp order, each with its index, sorted once before main; equal words by
// index, so the first of them in list order comes first (std::sort is not stable). std::sort, not
// a sort at compile time: a set may hold a thousand keywords or more, and an insertion sort of
// that many in a constant expression exceeds clang's default limit of evaluation steps.
template <const auto& Set>
const std::array<sorted_keyword, Set.count> sorted_keywords = [] {
  std::array<sorted_keyword, Set.count> sorted{};
  for (size_t i = 0; i < Set.count; ++i) {
    sorted[i] = sorted_keyword{Set.words[i], static_cast<int>(i)};
  }
  std::sort(sorted.begin(), sorted.end(), [](const sorted_keyword& a, const sorted_keyword& b) {
    int order = wcscmp(a.word, b.word);
    return order < 0 || (order == 0 && a.index < b.index);
  });
  return sorted;
}();

// The first entry of the sorted table not below `key` in wcscmp order.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline const sorted_keyword* sorted_lower_bound(const wchar_t* key) {
  const sorted_keyword* begin = sorted_keywords<Set>.data();
  return std::lower_bound(
      begin, begin + Set.count, key,
      [](const sorted_keyword& e, const wchar_t* k) { return wcscmp(e.word, k) < 0; });
}

template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int binary_search_index(const wchar_t* key) {
  const sorted_keyword* end = sorted_keywords<Set>.data() + Set.count;
  const sorted_keyword* hit = sorted_lower_bound<Set>(key);
  return hit != end && wcscmp(hit->word, key) == 0 ? hit->index : kwsel_none;
}

// What follows `key` in `word` where the key is a leading part of it (the empty key is one of
// every word), else null.
KWSEL_ALWAYS_INLINE inline const wchar_t* after_leading_part(const wchar_t* key,
                                                             const wchar_t* word) {
  while (*key != L'\0' && *key == *word) {
    ++key;
    ++word;
  }
  return *key == L'\0' ? word : nullptr;
}

// Unique abbreviations the run-time way: the keywords a key leads are the run of the sorted table
// that begins at the first entry not below the key (a word sorts before its extensions, as no
// keyword character is below the terminator: the sets' keywords are ASCII). One binary search
// finds it: that entry equal to the key is the answer (equal words sort by index), else the run
// holds no keyword, one (the answer) or two and more (ambiguous), which the next entry tells.
template <const auto& Set>
KWSEL_ALWAYS_INLINE inline int sorted_range_index(const wchar_t* key) {
  const sorted_keyword* end = sorted_keywords<Set>.data() + Set.count;
  const sorted_keyword* first = sorted_lower_bound<Set>(key);
  const wchar_t* rest = first != end ? after_leading_part(key, first->word) : nullptr;
  if (rest == nullptr) {
    return kwsel_none;
  }
  if (*rest == L'\0') {
    return first->index;  // the key is this keyword
  }
  const sorted_keyword* next = first + 1;
  return next != end && after_leading_part(key, next->word) != nullptr ? kwsel_ambiguous
                                                                       : first->index;
}

// Every technique over Set, in the one order both programs register and list them: the baseline,
// kwsel's forms, the compiled forms, then the peers. Make::entry<Match>(name, semantics, family)
// makes a program's record of a technique from its matcher, handed to `add`; a technique joins
// both programs, their tests, the lists and the charts with one line here. kwsel_ct and
// kwsel_ct_unique join a set they fit, re2c_prefix one for which it was generated. A Make whose
// keys_have_lengths holds also makes, with entry_of_length<Match>, the record of a matcher that
// takes (key, length).
//
// What a peer NAME brings, and nothing else:
// - its matcher above, `template <const auto& Set> int NAME_index(const wchar_t* key)`, always
//   inline: the index its semantics select for the NUL-terminated key, else kwsel_none (or
//   kwsel_ambiguous, for unique abbreviations). The name is NAME_index because the instruction
//   gate finds a technique's figures by it in the profiles (timed_scan<&NAME_index<...>>,
//   match_alone<&NAME_index<...>>) and stops when a listed technique has none;
// - its line below, with the semantics it promises: both programs then time it, and the suite's
//   tests hold its answers to that semantics' reference on every key they try;
// - its figures: suite/gate/instructions.py --write, in the same commit.
// A peer whose code a generator makes of each set also brings:
// - its line in KWSEL_GENERATED_MATCHERS above, which gives keyword_set its field and every set
//   its declaration; NAME_index reaches the generated code through Set's field;
// - its build rule beside gperf's and triehash's, whose sources define the matcher by that
//   line's name in the namespace of each set: workload_generated for the workload keywords
//   (built in suite/CMakeLists.txt), and SCALING_SET_NAMESPACE for each generated set (a source
//   of the set's library in suite/scaling/CMakeLists.txt).
template <const auto& Set, class Make, class Add>
constexpr void each_technique(Add add) {
  using semantics = technique_semantics;
  using family = technique_family;
  add(Make::template entry<tcscmp_index<Set>>("_tcscmp", semantics::whole_word, family::baseline));
  add(Make::template entry<kwsel_index<Set>>("kwsel", semantics::leading_part,
                                             family::walking_form));
  add(Make::template entry<kwsel_fn_index<Set>>("kwsel_fn", semantics::leading_part,
                                                family::walking_form));
  add(Make::template entry<kwsel_n_fn_index<Set>>("kwsel_n_fn", semantics::whole_word,
                                                  family::walking_form));
  add(Make::template entry<kwsel_a_fn_index<Set>>("kwsel_a_fn", semantics::keyword_begins_key,
                                                  family::walking_form));
  if constexpr (kwsel_ct_fits<Set.list>) {
    add(Make::template entry<kwsel_ct_index<Set>>("kwsel_ct", semantics::leading_part,
                                                  family::compiled_form));
    if constexpr (kwsel_ct_fits<Set.list, kwsel_unique>) {
      add(Make::template entry<kwsel_ct_unique_index<Set>>(
          "kwsel_ct_unique", semantics::unique_abbreviation, family::compiled_form));
    }
    // A program whose keys come with their lengths also times the form that takes them.
    if constexpr (Make::keys_have_lengths) {
      add(Make::template entry_of_length<kwsel_ct_n_index<Set>>(
          "kwsel_ct_n", semantics::leading_part, family::compiled_form));
    }
  }
  // kwsel's semantics with ASCII letters in either case, folded in the table.
  if constexpr (kwsel_ct_fits<Set.list, kwsel_fold_case>) {
    add(Make::template entry<kwsel_ct_fold_index<Set>>(
        "kwsel_ct_fold", semantics::leading_part_any_case, family::compiled_form));
  }
  // Whole words, beside the peers that match them.
  if constexpr (kwsel_ct_fits<Set.list, kwsel_exact>) {
    add(Make::template entry<kwsel_ct_exact_index<Set>>("kwsel_ct_exact", semantics::whole_word,
                                                        family::compiled_form));
  }
  if constexpr (kwsel_ct_fits<Set.list, kwsel_exact | kwsel_fold_case>) {
    add(Make::template entry<kwsel_ct_exact_fold_index<Set>>(
        "kwsel_ct_exact_fold", semantics::whole_word_any_case, family::compiled_form));
  }
  add(Make::template entry<gperf_index<Set>>("gperf", semantics::whole_word, family::peer));
  add(Make::template entry<unordered_map_index<Set>>("unordered_map", semantics::whole_word,
                                                     family::peer));
  add(Make::template entry<binary_search_index<Set>>("binary_search", semantics::whole_word,
                                                     family::peer));
  add(Make::template entry<sorted_range_index<Set>>("sorted_range", semantics::unique_abbreviation,
                                                    family::peer));
  add(Make::template entry<switch_index<Set>>("switch", semantics::whole_word, family::peer));
  add(Make::template entry<flat_hash_map_index<Set>>("flat_hash_map", semantics::whole_word,
                                                     family::peer));
  add(Make::template entry<re2c_index<Set>>("re2c", semantics::whole_word, family::peer));
  if constexpr (Set.offers_re2c_prefix) {
    add(Make::template entry<re2c_prefix_index<Set>>("re2c_prefix", semantics::leading_part,
                                                     family::peer));
  }
  add(Make::template entry<gperf_icase_index<Set>>("gperf_icase", semantics::whole_word_any_case,
                                                   family::peer));
  add(Make::template entry<triehash_index<Set>>("triehash", semantics::whole_word, family::peer));
  add(Make::template entry<triehash_icase_index<Set>>(
      "triehash_icase", semantics::whole_word_any_case, family::peer));
}

// How many techniques Set offers a program: the entries each_technique makes, counted.
template <const auto& Set, class Make>
constexpr size_t technique_count() {
  size_t count = 0;
  each_technique<Set, Make>([&count](const auto&) { ++count; });
  return count;
}

// A program's records of the techniques over Set, in the order of each_technique: an array as
// long as the list.
template <const auto& Set, class Make>
constexpr auto techniques_over() {
  using entry_type = decltype(Make::template entry<tcscmp_index<Set>>("", technique_semantics{},
                                                                      technique_family{}));
  std::array<entry_type, technique_count<Set, Make>()> list{};
  size_t next = 0;
  each_technique<Set, Make>([&list, &next](const entry_type& entry) { list[next++] = entry; });
  return list;
}
