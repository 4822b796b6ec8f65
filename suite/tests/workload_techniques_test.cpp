// Pins down that every technique over the workload keywords dispatches exactly as its semantics
// say, as a plain loop over the keywords computes it: the whole-word ones as the comparison chain,
// the leading-part ones as kwsel's list walker, the array form as the first keyword that begins the
// key. Each matcher is checked on every key of every named workload and on keys chosen to trip each
// technique, and its timed scan's own code, traced, on every named workload.
#include "suite/workload_techniques.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_options.h"  // opt_list
#include "bench/option_values.h"
#include "suite/named_workloads.h"
#include "suite/tests/semantics_cases.h"
#include "suite/tests/technique_reference.h"

namespace {

int chain(const wchar_t* key) {
  return tcscmp_index<workload_set>(key);
}

int reference_match(technique_semantics semantics, const wchar_t* key) {
  return reference_match(op_words.data(), op_count, semantics, key);
}

TEST(Baseline, ChainGivesEveryKeywordItsIndexAndNothingElse) {
  for (size_t i = 0; i < op_count; ++i) {
    EXPECT_EQ(chain(op_words[i]), static_cast<int>(i)) << narrow_for_message(op_words[i]);
  }
  for (const wchar_t* key : {L"", L"a", L"ad", L"su", L"addx", L"ADD", L"Sub"}) {
    EXPECT_EQ(chain(key), kwsel_none) << narrow_for_message(key);
  }
}

// The techniques' own copies of the keyword set follow the one definition: the sorted table holds
// every keyword with its index in strict wcscmp order, and gperf's keyword file lists each keyword
// with its index, in index order.
TEST(PeerKeywords, SortedTableIsTheKeywordsInWcscmpOrder) {
  const auto& sorted_op_words = sorted_keywords<workload_set>;
  bool seen[op_count] = {};
  for (size_t s = 0; s < sorted_op_words.size(); ++s) {
    const sorted_keyword& entry = sorted_op_words[s];
    ASSERT_GE(entry.index, 0);
    ASSERT_LT(static_cast<size_t>(entry.index), op_count);
    EXPECT_STREQ(entry.word, op_words[entry.index]);
    EXPECT_FALSE(seen[entry.index]) << "index " << entry.index << " twice";
    seen[entry.index] = true;
    if (s > 0) {
      EXPECT_LT(wcscmp(sorted_op_words[s - 1].word, entry.word), 0) << "entry " << s;
    }
  }
  EXPECT_EQ(sorted_op_words.size(), op_count);
}

TEST(PeerKeywords, GperfFileListsEveryKeywordWithItsIndex) {
  std::ifstream file(KWSEL_GPERF_KEYWORD_FILE);
  ASSERT_TRUE(file.is_open()) << KWSEL_GPERF_KEYWORD_FILE;
  std::vector<std::string> entries;
  std::string line;
  int separators = 0;
  while (std::getline(file, line) && separators < 2) {
    if (line == "%%") {
      ++separators;
    } else if (separators == 1) {
      entries.push_back(line);
    }
  }
  ASSERT_EQ(entries.size(), op_count);
  for (size_t i = 0; i < op_count; ++i) {
    EXPECT_EQ(entries[i], narrow_for_message(op_words[i]) + ", " + std::to_string(i));
  }
}

// Keys where a technique could go wrong: every keyword, leading parts, extensions, case, keys
// that hash or sort next to keywords, the empty key, and wide characters whose low byte is that
// of a keyword character (a narrowing by truncation would take L"\x161" L"dd" for "add").
const wchar_t* const tricky_keys[] = {
    L"add", L"rem", L"del", L"mov", L"set", L"get", L"mul", L"div", L"rot", L"sub", L"", L"a", L"s",
    L"su", L"ad", L"addx", L"subx", L"adda", L"subsub", L"ADD", L"Sub", L"aDd", L"ada", L"sua",
    L"zzz", L"aaa", L"abc", L"sux", L"tub", L"de", L"dim", L"gex", L"mox", L"mu", L"rex", L"ro",
    L"seu", L"-add", L"add ", L" add", L"ad\x64",
    L"\x161"
    L"dd",
    L"a\x164"
    L"d",
    L"ad\x10064", L"su\xDCE2", L"\x7F\x7F\x7F",
    L"\x80"
    L"dd",
    L"addaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddadd",
    // Code units outside Unicode's range, which a UTF-32 matcher might not expect: wchar_t holds
    // any 32-bit value, negative ones included.
    L"\x110000", L"ad\x110064", L"\xFFFFFFFF", L"su\xFFFFFFFF",
    L"\x7FFFFFFF"
    L"dd",
    // The list's separator, which the walker never matches.
    L"|", L"ad|", L"add|", L"add|rem", L"|add",
    // Letters in either case, and characters next to the letters or whose low byte is an upper-case
    // letter, which no folding of ASCII letters may take for one ('@' and '[' border A-Z, '`' and
    // '{' border a-z, U+0141 narrowed by truncation is 'A', U+00C1 is Latin-1's upper-case a).
    L"ADDX", L"SuB", L"sU", L"A", L"@dd", L"`dd", L"[ub", L"{ub", L"su[",
    L"\x141"
    L"dd",
    L"\x141"
    L"DD",
    L"\xC1"
    L"DD",
    L"S\x155"
    L"B"};

// Every keyword, each of its leading parts (the empty key included), and each extended by a
// character: the keys that tell a whole-word matcher from a leading-part one, whatever the
// keywords are.
std::vector<std::wstring> keys_around_the_keywords() {
  std::vector<std::wstring> keys;
  for (const wchar_t* word : op_words) {
    std::wstring text = word;
    for (size_t len = 0; len <= text.size(); ++len) {
      keys.push_back(text.substr(0, len));
    }
    keys.push_back(text + L"x");
    keys.push_back(text + text);
  }
  return keys;
}

// The keys that tell the semantics apart among the ten workload keywords, and what each selects.
TEST(Techniques, SelectWhatTheirListedSemanticsSayOnDiscriminatingKeys) {
  constexpr int none = kwsel_none, ambiguous = kwsel_ambiguous;
  // key, leading_part, whole_word, keyword_begins_key, unique_abbreviation, leading_part_any_case,
  // whole_word_any_case
  const std::vector<semantics_case> cases = {
      {L"ad", 0, none, none, 0, 0, none},
      {L"addx", none, none, 0, none, none, none},
      {L"add", 0, 0, 0, 0, 0, 0},
      {L"su", 9, none, none, 9, 9, none},
      {L"s", 4, none, none, ambiguous, 4, none},
      {L"", 0, none, none, ambiguous, 0, none},
      {L"subsub", none, none, 9, none, none, none},
      {L"ADD", none, none, none, none, 0, 0},
      {L"Su", none, none, none, none, 9, none},
  };
  expect_listed_semantics(workload_techniques, workload_technique_count, cases, "the workload set");
}

// Every technique once, the baseline first; kwsel_ct, which fits ten keywords, among them.
TEST(Techniques, AreListedOnceEach) {
  ASSERT_GT(workload_technique_count, 0u);
  EXPECT_STREQ(workload_techniques[0].name, "_tcscmp");
  bool compiled_form = false;
  for (size_t t = 0; t < workload_technique_count; ++t) {
    compiled_form |= std::strcmp(workload_techniques[t].name, "kwsel_ct") == 0;
    for (size_t u = 0; u < t; ++u) {
      EXPECT_STRNE(workload_techniques[t].name, workload_techniques[u].name);
    }
  }
  EXPECT_TRUE(compiled_form);
}

TEST(TechniqueMatchers, AgreeWithTheirSemanticsOnTrickyKeysAndAroundEveryKeyword) {
  for (size_t t = 0; t < workload_technique_count; ++t) {
    const workload_technique& technique = workload_techniques[t];
    for (const wchar_t* key : tricky_keys) {
      EXPECT_EQ(technique.match(key), reference_match(technique.semantics, key))
          << technique.name << " on \"" << narrow_for_message(key) << "\"";
    }
    for (const std::wstring& key : keys_around_the_keywords()) {
      EXPECT_EQ(technique.match(key.c_str()), reference_match(technique.semantics, key.c_str()))
          << technique.name << " on \"" << narrow_for_message(key.c_str()) << "\"";
    }
  }
}

TEST(TechniqueMatchers, AgreeWithTheirSemanticsOnEveryOptionWordOfEveryWorkload) {
  for (size_t t = 0; t < workload_technique_count; ++t) {
    const workload_technique& technique = workload_techniques[t];
    for (size_t w = 0; w < named_workload_count; ++w) {
      const named_workload& load = named_workloads[w];
      for (int i = 0; i < load.argc; ++i) {
        if (load.argv[i][0] != L'-') {
          continue;
        }
        const wchar_t* key = load.argv[i] + 1;
        EXPECT_EQ(technique.match(key), reference_match(technique.semantics, key))
            << technique.name << " on " << load.name << " argument " << i;
      }
    }
  }
}

// A matcher may read the key up to its terminator and no further: every key of
// keys_around_the_keywords, tricky_keys and the stream is copied so that its terminator is the last
// character before an unreadable page, and every technique matches it there (a read past it ends
// the test with SIGSEGV) to the result it gives the key elsewhere.
TEST(AllTechniques, ReadNoFurtherThanTheTerminator) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* area = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  char* guard = static_cast<char*>(area) + page;
  ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);

  std::vector<std::wstring> keys = keys_around_the_keywords();
  keys.insert(keys.end(), std::begin(tricky_keys), std::end(tricky_keys));
  keys.insert(keys.end(), stream_keys, stream_keys + stream_key_count);
  keys.insert(keys.end(), stream_keys_any_case, stream_keys_any_case + stream_key_count);
  for (const std::wstring& key : keys) {
    size_t bytes = (key.size() + 1) * sizeof(wchar_t);
    ASSERT_LE(bytes, page);
    wchar_t* at_edge = reinterpret_cast<wchar_t*>(guard - bytes);
    std::memcpy(at_edge, key.c_str(), bytes);
    for (size_t t = 0; t < workload_technique_count; ++t) {
      const workload_technique& technique = workload_techniques[t];
      EXPECT_EQ(technique.match(at_edge), technique.match(key.c_str()))
          << technique.name << " on \"" << narrow_for_message(key.c_str()) << "\"";
    }
  }
  munmap(area, 2 * page);
}

// The peers over the sorted table on lists of shapes the workload set lacks: duplicates (the first
// index wins, and a key that leads both copies is ambiguous), a word that is a leading part of
// later ones, the empty word, a single word.
struct word_list {
  const wchar_t* const* words;
  size_t count;
};
constexpr const wchar_t* duplicate_words[] = {L"set", L"sub", L"set", L"s", L"sub"};
constexpr const wchar_t* empty_word_words[] = {L"add", L"", L"a"};
constexpr const wchar_t* single_words[] = {L"add"};
constexpr const wchar_t* twin_words[] = {L"ab", L"ab"};
constexpr word_list duplicate_list{duplicate_words, std::size(duplicate_words)};
constexpr word_list empty_word_list{empty_word_words, std::size(empty_word_words)};
constexpr word_list single_list{single_words, std::size(single_words)};
constexpr word_list twin_list{twin_words, std::size(twin_words)};

template <const auto& List>
void expect_sorted_table_peers_follow_the_reference(const char* where) {
  std::vector<std::wstring> keys = {L"", L"x", L"zz", L"sz"};
  for (size_t i = 0; i < List.count; ++i) {
    const std::wstring word = List.words[i];
    for (size_t len = 0; len <= word.size(); ++len) {
      keys.push_back(word.substr(0, len));
    }
    keys.push_back(word + L"x");
  }
  for (const std::wstring& key : keys) {
    const wchar_t* k = key.c_str();
    EXPECT_EQ(sorted_range_index<List>(k),
              reference_match(List.words, List.count, technique_semantics::unique_abbreviation, k))
        << "sorted_range on " << where << ": \"" << narrow_for_message(k) << "\"";
    EXPECT_EQ(binary_search_index<List>(k),
              reference_match(List.words, List.count, technique_semantics::whole_word, k))
        << "binary_search on " << where << ": \"" << narrow_for_message(k) << "\"";
  }
}

TEST(PeerKeywords, SortedTablePeersFollowTheirSemanticsOnDuplicatesAndEmptyWords) {
  expect_sorted_table_peers_follow_the_reference<duplicate_list>("set|sub|set|s|sub");
  expect_sorted_table_peers_follow_the_reference<empty_word_list>("add||a");
  expect_sorted_table_peers_follow_the_reference<single_list>("add");
  expect_sorted_table_peers_follow_the_reference<twin_list>("ab|ab");
}

// A scan written out as the workloads have it, with the plain loop of `semantics` as its matching
// step, recording each option word it visits.
void trace_reference(technique_semantics semantics, int argc, const wchar_t* const* argv,
                     dispatch_trace* out) {
  out->count = 0;
  for (int i = 0; i < argc; ++i) {
    if (argv[i][0] != L'-') {
      continue;
    }
    dispatch_event e{i, reference_match(semantics, argv[i] + 1), opt_args{{0, 0, 0, 0}, 0}};
    // A keyword's index reads the values; kwsel_none and kwsel_ambiguous are skipped.
    if (e.match >= 0) {
      opt_args local{{0, 0, 0, 0}, 0};
      i = fetch_opt_args(argc, argv, i, &local);
      e.values = local;
    }
    ASSERT_LT(out->count, dispatch_trace_capacity);
    out->events[out->count++] = e;
  }
}

void expect_same_trace(const dispatch_trace& actual, const dispatch_trace& expected) {
  ASSERT_EQ(actual.count, expected.count);
  for (int e = 0; e < expected.count; ++e) {
    const dispatch_event& a = actual.events[e];
    const dispatch_event& x = expected.events[e];
    EXPECT_EQ(a.arg, x.arg) << "event " << e;
    EXPECT_EQ(a.match, x.match) << "event " << e;
    EXPECT_EQ(a.values.cnt, x.values.cnt) << "event " << e;
    for (int32_t v = 0; v < x.values.cnt; ++v) {
      EXPECT_EQ(a.values.val[v], x.values.val[v]) << "event " << e << " value " << v;
    }
  }
}

// Large enough for the stream's thousands of option words: kept off the stack.
dispatch_trace expected_trace;
dispatch_trace actual_trace;

TEST(TechniqueScans, DispatchTheSameWordsWithTheSameValuesAsTheirSemanticsSay) {
  for (size_t w = 0; w < named_workload_count; ++w) {
    const named_workload& load = named_workloads[w];
    for (size_t t = 0; t < workload_technique_count; ++t) {
      const workload_technique& technique = workload_techniques[t];
      SCOPED_TRACE(std::string(technique.name) + " on " + load.name);
      trace_reference(technique.semantics, load.argc, load.argv, &expected_trace);
      ASSERT_GT(expected_trace.count, 0);
      technique.trace(load.argc, load.argv, &actual_trace);
      expect_same_trace(actual_trace, expected_trace);
    }
  }
}

// The named workloads are what their names say; a workload that dispatched nothing, or every
// word, would not measure what its chart bar claims.
TEST(NamedWorkloads, HoldTheirKindsOfWords) {
  struct expectation {
    const char* name;
    int option_words;
    int hits;
  };
  const expectation expected[] = {
      {"typical", 5, 2},       {"first_hit", 4, 4},    {"last_hit", 4, 4},     {"misses", 4, 0},
      {"abbreviations", 3, 0}, {"long_mixed", 64, 43}, {"stream", 4096, 1952},
  };
  ASSERT_EQ(named_workload_count, sizeof expected / sizeof expected[0]);
  for (size_t w = 0; w < named_workload_count; ++w) {
    const named_workload& load = named_workloads[w];
    EXPECT_STREQ(load.name, expected[w].name);
    int words = 0;
    int hits = 0;
    for (int i = 0; i < load.argc; ++i) {
      if (load.argv[i][0] == L'-') {
        ++words;
        hits += chain(load.argv[i] + 1) != kwsel_none;
      }
    }
    EXPECT_EQ(words, expected[w].option_words) << load.name;
    EXPECT_EQ(hits, expected[w].hits) << load.name;
  }
}

const named_workload& stream_workload() {
  for (size_t w = 0; w < named_workload_count; ++w) {
    if (std::string(named_workloads[w].name) == "stream") {
      return named_workloads[w];
    }
  }
  ADD_FAILURE() << "no named workload \"stream\"";
  return named_workloads[0];
}

// The stream's keys are its workload's option words, each followed by at most two values below
// 1000, and a good part of them by one.
TEST(Stream, KeysAreTheOptionWordsOfTheStreamWorkload) {
  const named_workload& load = stream_workload();
  size_t keys = 0;
  int words_with_values = 0;
  for (int i = 1; i < load.argc; ++i) {
    ASSERT_NE(load.argv[i][0], L'\0') << "argument " << i;
    if (load.argv[i][0] == L'-') {
      ASSERT_LT(keys, stream_key_count);
      EXPECT_EQ(stream_keys[keys], load.argv[i] + 1) << "key " << keys;
      ++keys;
      continue;
    }
    int values = 1;
    while (i + values < load.argc && load.argv[i + values][0] != L'-') {
      ++values;
    }
    EXPECT_LE(values, 2) << "argument " << i;
    for (int v = 0; v < values; ++v) {
      const wchar_t* value = load.argv[i + v];
      EXPECT_LE(wcslen(value), 3u) << "argument " << i + v;
      EXPECT_EQ(wcsspn(value, L"0123456789"), wcslen(value)) << "argument " << i + v;
    }
    ++words_with_values;
    i += values - 1;
  }
  EXPECT_EQ(keys, stream_key_count);
  EXPECT_GT(words_with_values, static_cast<int>(stream_key_count / 5));
  EXPECT_LT(words_with_values, static_cast<int>(stream_key_count * 3 / 5));
}

// Every key is a keyword, a leading part of one, a keyword's length without being one, or a
// keyword extended; each kind makes at least a tenth of the stream, every keyword comes up, few
// keys repeat the one before, and none is an option of the runner (which reads the workload too).
TEST(Stream, MixesEveryKindOfKeyInAVariedOrder) {
  size_t whole = 0, leading_part = 0, same_length = 0, extension = 0;
  bool keyword_seen[op_count] = {};
  size_t repeats = 0;
  for (size_t k = 0; k < stream_key_count; ++k) {
    const wchar_t* key = stream_keys[k];
    SCOPED_TRACE("key " + std::to_string(k) + " \"" + narrow_for_message(key) + "\"");
    EXPECT_EQ(kwsel(key, opt_list), kwsel_none);
    bool keyword_length = false;
    bool extends_keyword = false;
    for (const wchar_t* word : op_words) {
      keyword_length |= wcslen(word) == wcslen(key);
      extends_keyword |= wcslen(key) > wcslen(word) && std::wcsncmp(key, word, wcslen(word)) == 0;
    }
    int index = chain(key);
    if (index != kwsel_none) {
      ++whole;
      keyword_seen[index] = true;
    } else if (kwsel(key, op_list) != kwsel_none) {
      EXPECT_NE(key[0], L'\0');
      ++leading_part;
    } else if (keyword_length) {
      ++same_length;
    } else {
      EXPECT_TRUE(extends_keyword);
      ++extension;
    }
    if (k > 0 && wcscmp(key, stream_keys[k - 1]) == 0) {
      ++repeats;
    }
  }
  EXPECT_EQ(whole + leading_part + same_length + extension, stream_key_count);
  for (size_t count : {whole, leading_part, same_length, extension}) {
    EXPECT_GE(count, stream_key_count / 10);
  }
  for (size_t i = 0; i < op_count; ++i) {
    EXPECT_TRUE(keyword_seen[i]) << narrow_for_message(op_words[i]);
  }
  EXPECT_LT(repeats, stream_key_count / 20);
}

// The stream in either case is the stream's keys, in the same order, with letters' case varied:
// about half of its letters in upper case, and most of its keys holding both cases, so that a
// technique that looked at one case only would miss most of it.
TEST(Stream, InEitherCaseIsTheStreamWithItsLettersCaseVaried) {
  size_t letters = 0, upper = 0, mixed_keys = 0;
  for (size_t k = 0; k < stream_key_count; ++k) {
    const wchar_t* key = stream_keys_any_case[k];
    ASSERT_EQ(ascii_lower(key), std::wstring(stream_keys[k])) << "key " << k;
    bool has_lower = false, has_upper = false;
    for (const wchar_t* c = key; *c != L'\0'; ++c) {
      const bool is_upper = *c >= L'A' && *c <= L'Z', is_lower = *c >= L'a' && *c <= L'z';
      letters += is_upper || is_lower;
      upper += is_upper;
      has_upper |= is_upper;
      has_lower |= is_lower;
    }
    mixed_keys += has_lower && has_upper;
  }
  EXPECT_GT(upper, letters * 2 / 5);
  EXPECT_LT(upper, letters * 3 / 5);
  EXPECT_GT(mixed_keys, stream_key_count / 2);
  // From the fixed seed, in every build.
  EXPECT_STREQ(stream_keys_any_case[0], L"gET");
  EXPECT_STREQ(stream_keys_any_case[stream_key_count - 1], L"DEL");
}

// Every technique selects on the stream in either case what its semantics say: the any-case ones
// the keyword the lower-case key would select, the others mostly nothing.
TEST(TechniqueMatchers, AgreeWithTheirSemanticsOnTheStreamInEitherCase) {
  for (size_t t = 0; t < workload_technique_count; ++t) {
    const workload_technique& technique = workload_techniques[t];
    size_t hits = 0;
    for (size_t k = 0; k < stream_key_count; ++k) {
      const wchar_t* key = stream_keys_any_case[k];
      const int expected = reference_match(technique.semantics, key);
      ASSERT_EQ(technique.match(key), expected)
          << technique.name << " on key " << k << " \"" << narrow_for_message(key) << "\"";
      hits += expected != kwsel_none;
    }
    if (takes_any_case(technique.semantics)) {
      EXPECT_GT(hits, stream_key_count * 2 / 5) << technique.name;
    }
  }
}

// The generator is the suite's own, from a fixed seed: its first and last words are these in
// every build, whatever the compiler or library.
TEST(Stream, IsTheSameInEveryBuild) {
  const named_workload& load = stream_workload();
  const wchar_t* const first[] = {L"kwsel64", L"-get", L"-del",   L"274",   L"-add", L"829",
                                  L"-set",    L"86",   L"-delmy", L"-mulc", L"-sub", L"-s"};
  const wchar_t* const last[] = {L"708", L"748", L"-sjb", L"-sub", L"-div", L"507", L"92", L"-del"};
  ASSERT_EQ(load.argc, 6371);
  for (size_t i = 0; i < std::size(first); ++i) {
    EXPECT_STREQ(load.argv[i], first[i]) << "argument " << i;
  }
  for (size_t i = 0; i < std::size(last); ++i) {
    size_t at = load.argc - std::size(last) + i;
    EXPECT_STREQ(load.argv[at], last[i]) << "argument " << at;
  }
}

}  // namespace
