// Every technique over the ten workload keywords: the set's record, with what gperf and re2c
// generate from it and the switch written by hand, and the techniques of suite/techniques.h over
// it. Each comes as a matcher (key -> index or kwsel_none), expanded inline so a scan and a
// single-key benchmark expand it the same way, as a dispatch scan of the workloads' shape and as
// Google Benchmark's timed bodies, all in the one table kwsel_bench registers and the tests check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bench/option_values.h"
#include "bench/workload_keywords.h"
#include "bench/workloads.h"
#include "kwsel/kwsel.h"
#include "re2c_keywords.h"  // re2c_index, re2c_prefix_index: generated from op_list by re2c
#include "suite/gperf_keywords.h"
#include "suite/techniques.h"

// What was generated from the ten workload keywords, by the names of KWSEL_GENERATED_MATCHERS:
// gperf's lookups (suite/gperf_keywords*.cpp) and re2c's matchers (re2c_keywords.h), given the
// sets' shape here, triehash's (suite/triehash_keywords.cpp), and the switch, written by hand.
namespace workload_generated {

KWSEL_DECLARE_GENERATED_MATCHERS

// A gperf lookup of the workload keywords as the sets' records hold one: the index, or kwsel_none.
template <const op_keyword* (*Find)(const char*, size_t)>
KWSEL_ALWAYS_INLINE inline int gperf_op_lookup(const char* bytes, size_t length) {
  const op_keyword* hit = Find(bytes, length);
  return hit != nullptr ? hit->index : kwsel_none;
}

KWSEL_ALWAYS_INLINE inline int gperf_lookup(const char* bytes, size_t length) {
  return gperf_op_lookup<find_op_keyword>(bytes, length);
}

KWSEL_ALWAYS_INLINE inline int gperf_icase_lookup(const char* bytes, size_t length) {
  return gperf_op_lookup<find_op_keyword_any_case>(bytes, length);
}

KWSEL_ALWAYS_INLINE inline int re2c_match(const wchar_t* key) {
  return ::re2c_index(key);
}

// Written by hand: the length first (counting no further than one past the longest keyword), then
// the characters.
KWSEL_ALWAYS_INLINE inline int switch_match(const wchar_t* key) {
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

}  // namespace workload_generated

// The ten workload keywords as a set: kwsel64's op_set and what was generated from it.
constexpr keyword_set<std::size(op_list)> workload_set = [] {
  keyword_set<std::size(op_list)> set = keyword_set_of(op_set);
  workload_generated::point_at_generated(&set);
  with_re2c_prefix(&set, re2c_prefix_index);
  return set;
}();

static_assert(workload_set.longest == op_keyword_max_length,
              "gperf's longest keyword must be the set's");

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

namespace benchmark {
class State;
}  // namespace benchmark

// A technique over the workload keywords: everything kwsel_bench times of it and what the tests
// check, made from its one matcher. kwsel_bench registers its benchmarks from this table and the
// suite's tests check the same table, so what is timed is what is checked.
struct workload_technique {
  const char* name;
  technique_semantics semantics;
  technique_family family;
  key_matcher match;    // the matcher, out of line for tests
  bench_workload scan;  // the timed dispatch scan
  // The same scan, expanded from the same code, recording what it dispatches.
  void (*trace)(int argc, const wchar_t* const* argv, dispatch_trace* out);
  // The timed scan is also timed on the named workloads: not so for a form that needs the key's
  // length, which a scan's arguments do not come with.
  bool scans;
  // Google Benchmark's bodies, the matcher expanded in each timed loop: on one key, on the varied
  // stream and, for the semantics that take letters in either case, on the stream with its
  // letters' case varied (null where the form takes a length).
  void (*match_one)(benchmark::State& state, const wchar_t* key);
  void (*match_stream)(benchmark::State& state);
  void (*match_stream_any_case)(benchmark::State& state);
};

// Every technique over the workload keywords, in the order of techniques_over.
extern const workload_technique* const workload_techniques;
extern const size_t workload_technique_count;
