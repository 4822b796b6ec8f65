// One timed pass of kwsel_ct under one rule over one workload's keys, for
// tools/counts/rule_callgrind.py to count: the matcher expanded in the pass's loop, as
// kwsel_scaling's timed passes have it, so the rules' counts differ only by their matches.
//
// usage: kwsel_rule_costs RULE FORM WORKLOAD
//        kwsel_rule_costs --tables
//   RULE      first, unique, fold or unique_fold
//   FORM      terminated, or counted (the key with its length, counted before the pass)
//   WORKLOAD  a workload keyword (add ... sub), sux, su, stream (the suite's varied stream), or
//             a generated set's keyword count (its stream)
// Prints "keys N packed P sum S": the pass's key count, the characters the match packs (and the
// folding forms fold) over all the keys, and the sum of the answers. --tables prints, for each
// generated set and real list and each rule, what its match reads from memory: "LIST KEYWORDS
// RULE parts P slots S buckets B bytes N", N the bytes of the slots and of the bucket multipliers
// (none with one bucket), for tools/counts/table_bytes.py.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>  // begin, end
#include <string>
#include <vector>

#include "bench/keyword_lists.h"      // list_token_count
#include "bench/workload_keywords.h"  // op_list
#include "kwsel/attributes.h"
#include "kwsel/kwsel_ct.h"
#include "suite/named_workloads.h"
#include "suite/scaling/scaling_set.h"

// The generated sets' lists, as kwsel_ct's tests take them.
#define KWSEL_CT_TEST_LIST(name, text) inline constexpr wchar_t name[] = L"" text;
#include "kwsel_ct_sets.h"
#undef KWSEL_CT_TEST_LIST

namespace {

constexpr size_t single_key_repeats = 1000;

template <const auto& list, kwsel_rule rule>
KWSEL_OUT_OF_LINE long timed_pass(const wchar_t* const* keys, const size_t*, size_t count) {
  long sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += kwsel_ct<list, rule>(keys[i]);
  }
  return sum;
}

template <const auto& list, kwsel_rule rule>
KWSEL_OUT_OF_LINE long timed_pass_counted(const wchar_t* const* keys, const size_t* lengths,
                                          size_t count) {
  long sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += kwsel_ct<list, rule>(keys[i], lengths[i]);
  }
  return sum;
}

using pass = long (*)(const wchar_t* const*, const size_t*, size_t);

// The memory a match of one rule reads besides the key: the slots, and the bucket multipliers
// where there are two levels (the hash's coefficients and a single bucket's multiplier are
// operands of the instructions).
struct table_size {
  size_t parts;
  size_t slots;
  size_t buckets;
  size_t bytes;
};

template <const auto& list, kwsel_rule rule>
constexpr table_size table_size_of() {
  using form = kwsel_ct_detail::compiled<list, rule>;
  const size_t buckets = form::single ? 0 : size_t{1} << form::bucket_bits;
  return table_size{form::analysed::parts.count, form::slots, buckets,
                    sizeof form::table + (form::single ? 0 : sizeof form::mults)};
}

// A list's passes: [rule][form].
struct list_passes {
  const wchar_t* list;
  const char* name;
  size_t longest;
  uint32_t top_code;
  pass of[4][2];
  table_size table[4];
};

template <const auto& list>
constexpr list_passes passes_of(const char* name) {
  using facts = kwsel_ct_detail::compiled<list, kwsel_fold_case>;
  return list_passes{
      list,
      name,
      facts::longest,
      facts::top_code,
      {{timed_pass<list, kwsel_first>, timed_pass_counted<list, kwsel_first>},
       {timed_pass<list, kwsel_unique>, timed_pass_counted<list, kwsel_unique>},
       {timed_pass<list, kwsel_fold_case>, timed_pass_counted<list, kwsel_fold_case>},
       {timed_pass<list, kwsel_unique | kwsel_fold_case>,
        timed_pass_counted<list, kwsel_unique | kwsel_fold_case>}},
      {table_size_of<list, kwsel_first>(), table_size_of<list, kwsel_unique>(),
       table_size_of<list, kwsel_fold_case>(),
       table_size_of<list, kwsel_unique | kwsel_fold_case>()}};
}

// The sets by keyword count ("ct_scaling_" cut off).
#define KWSEL_CT_TEST_LIST(name, text) passes_of<name>(&#name[11]),
const list_passes generated[] = {
#include "kwsel_ct_sets.h"
};
#undef KWSEL_CT_TEST_LIST

// The real lists, by name ("ct_real_" cut off), for their tables alone.
#define KWSEL_CT_TEST_LIST(name, text) inline constexpr wchar_t name[] = L"" text;
#include "kwsel_ct_real_lists.h"
#undef KWSEL_CT_TEST_LIST
#define KWSEL_CT_TEST_LIST(name, text) passes_of<name>(&#name[8]),
const list_passes real[] = {
#include "kwsel_ct_real_lists.h"
};
#undef KWSEL_CT_TEST_LIST

const list_passes workload = passes_of<op_list>("workload");

void print_tables(const list_passes* begin, const list_passes* end, const char* const* rules) {
  for (const list_passes* p = begin; p != end; ++p) {
    for (int r = 0; r < 4; ++r) {
      const table_size& t = p->table[r];
      std::printf("%s %zu %s parts %zu slots %zu buckets %zu bytes %zu\n", p->name,
                  list_token_count(p->list), rules[r], t.parts, t.slots, t.buckets, t.bytes);
    }
  }
}

int index_of(const char* word, const char* const* words, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(word, words[i]) == 0) {
      return i;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const rules[] = {"first", "unique", "fold", "unique_fold"};
  const char* const forms[] = {"terminated", "counted"};
  if (argc == 2 && std::strcmp(argv[1], "--tables") == 0) {
    print_tables(std::begin(generated), std::end(generated), rules);
    print_tables(std::begin(real), std::end(real), rules);
    return 0;
  }
  int rule = argc == 4 ? index_of(argv[1], rules, 4) : -1;
  int form = argc == 4 ? index_of(argv[2], forms, 2) : -1;
  if (rule < 0 || form < 0) {
    std::fprintf(stderr,
                 "usage: kwsel_rule_costs first|unique|fold|unique_fold "
                 "terminated|counted WORKLOAD\n");
    return 2;
  }
  std::string workload_name = argv[3];
  const list_passes* passes = &workload;
  std::vector<const wchar_t*> keys;
  std::wstring single(workload_name.begin(), workload_name.end());
  if (workload_name == "stream") {
    keys.assign(stream_keys, stream_keys + stream_key_count);
  } else if (kwsel(single.c_str(), op_list) != kwsel_none || single == L"sux") {
    keys.assign(single_key_repeats, single.c_str());
  } else {
    passes = nullptr;
    for (const list_passes& p : generated) {
      for (size_t s = 0; s < scaling_set_count; ++s) {
        // The set of that count whose list is the compiled one.
        if (workload_name == p.name && workload_name == scaling_sets[s]->name &&
            std::wcscmp(p.list, scaling_sets[s]->keyword_list) == 0) {
          passes = &p;
          keys.assign(scaling_sets[s]->stream_keys,
                      scaling_sets[s]->stream_keys + scaling_sets[s]->stream_length);
        }
      }
    }
    if (passes == nullptr) {
      std::fprintf(stderr, "kwsel_rule_costs: no workload %s\n", argv[3]);
      return 2;
    }
  }
  // What the match packs of a key: its characters up to the longest token's length, as long as
  // each is one of the list's range (none of these keys holds a NUL).
  std::vector<size_t> lengths;
  size_t packed = 0;
  for (const wchar_t* key : keys) {
    lengths.push_back(std::wcslen(key));
    for (size_t i = 0; i < passes->longest; ++i) {
      uint32_t c = kwsel_ct_detail::code_of(key[i]);
      if (c == 0 || c > passes->top_code) {
        break;
      }
      ++packed;
    }
  }
  long sum = passes->of[rule][form](keys.data(), lengths.data(), keys.size());
  std::printf("keys %zu packed %zu sum %ld\n", keys.size(), packed, sum);
  return 0;
}
