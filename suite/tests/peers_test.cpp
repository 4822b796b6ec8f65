// Pins down that every peer dispatches exactly as the comparison-chain baseline: its matcher on
// every key of every named workload and on keys chosen to trip each technique, and its timed scan's
// own code, traced, on every named workload.
#include "suite/peers.h"

#include <gtest/gtest.h>

#include <string>

#include "bench/opt_args.h"
#include "suite/named_workloads.h"

namespace {

std::string narrow_for_message(const wchar_t* text) {
  std::string out;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    out += (*p >= 0x20 && *p < 0x7F) ? static_cast<char>(*p) : '?';
  }
  return out;
}

TEST(Baseline, ChainGivesEveryKeywordItsIndexAndNothingElse) {
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(tcscmp_index(op_words[i]), i) << narrow_for_message(op_words[i]);
  }
  for (const wchar_t* key : {L"", L"a", L"ad", L"su", L"addx", L"ADD", L"Sub"}) {
    EXPECT_EQ(tcscmp_index(key), kwsel_none) << narrow_for_message(key);
  }
}

// Keys where a technique could go wrong: every keyword, leading parts, extensions, case, keys
// that hash or sort next to keywords, the empty key, and wide characters whose low byte is that
// of a keyword character (a narrowing by truncation would take L"\x161" L"dd" for "add").
const wchar_t* const tricky_keys[] = {
    L"add",
    L"rem",
    L"del",
    L"mov",
    L"set",
    L"get",
    L"mul",
    L"div",
    L"rot",
    L"sub",
    L"",
    L"a",
    L"s",
    L"su",
    L"ad",
    L"addx",
    L"subx",
    L"adda",
    L"subsub",
    L"ADD",
    L"Sub",
    L"aDd",
    L"ada",
    L"sua",
    L"zzz",
    L"aaa",
    L"abc",
    L"sux",
    L"tub",
    L"de",
    L"dim",
    L"gex",
    L"mox",
    L"mu",
    L"rex",
    L"ro",
    L"seu",
    L"-add",
    L"add ",
    L" add",
    L"ad\x64",
    L"\x161"
    L"dd",
    L"a\x164"
    L"d",
    L"ad\x10064",
    L"su\xDCE2",
    L"\x7F\x7F\x7F",
    L"\x80"
    L"dd",
    L"addaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddaddadd"};

TEST(PeerMatchers, AgreeWithTheBaselineOnTrickyKeys) {
  for (const peer_technique& peer : peer_techniques) {
    for (const wchar_t* key : tricky_keys) {
      EXPECT_EQ(peer.match(key), tcscmp_index(key))
          << peer.name << " on \"" << narrow_for_message(key) << "\"";
    }
  }
}

TEST(PeerMatchers, AgreeWithTheBaselineOnEveryOptionWordOfEveryWorkload) {
  for (const peer_technique& peer : peer_techniques) {
    for (size_t w = 0; w < named_workload_count; ++w) {
      const named_workload& load = named_workloads[w];
      for (int i = 0; i < load.argc; ++i) {
        if (load.argv[i][0] != L'-') {
          continue;
        }
        const wchar_t* key = load.argv[i] + 1;
        EXPECT_EQ(peer.match(key), tcscmp_index(key))
            << peer.name << " on " << load.name << " argument " << i;
      }
    }
  }
}

// The baseline's scan written out as scan_tcscmp has it, recording each option word it visits.
void trace_baseline(int argc, const wchar_t* const* argv, dispatch_trace* out) {
  out->count = 0;
  for (int i = 0; i < argc; ++i) {
    if (argv[i][0] != L'-') {
      continue;
    }
    dispatch_event e{i, tcscmp_index(argv[i] + 1), opt_args{{0, 0, 0, 0}, 0}};
    if (e.match != kwsel_none) {
      opt_args local{{0, 0, 0, 0}, 0};
      i = fetch_opt_args(argc, argv, i, &local);
      e.values = local;
    }
    ASSERT_LT(out->count, dispatch_trace_capacity);
    out->events[out->count++] = e;
  }
}

TEST(PeerScans, DispatchTheSameWordsWithTheSameValuesAsTheBaseline) {
  for (size_t w = 0; w < named_workload_count; ++w) {
    const named_workload& load = named_workloads[w];
    dispatch_trace expected;
    trace_baseline(load.argc, load.argv, &expected);
    ASSERT_GT(expected.count, 0) << load.name;
    for (const peer_technique& peer : peer_techniques) {
      SCOPED_TRACE(std::string(peer.name) + " on " + load.name);
      dispatch_trace actual;
      peer.trace(load.argc, load.argv, &actual);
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
  }
}

// kwsel_ct has kwsel's semantics, not the chain's: it is checked against the walker, on the same
// keys and in the same scans as the peers.
TEST(CompiledTechnique, ListIsTheProgramsList) {
  EXPECT_EQ(std::wstring(op_list_ct), std::wstring(op_list));
}

TEST(CompiledTechnique, MatcherAgreesWithKwselOnTrickyKeysAndEveryOptionWord) {
  for (const wchar_t* key : tricky_keys) {
    EXPECT_EQ(compiled_technique.match(key), kwsel(key, op_list))
        << "on \"" << narrow_for_message(key) << "\"";
  }
  for (size_t w = 0; w < named_workload_count; ++w) {
    const named_workload& load = named_workloads[w];
    for (int i = 0; i < load.argc; ++i) {
      if (load.argv[i][0] == L'-') {
        EXPECT_EQ(compiled_technique.match(load.argv[i] + 1), kwsel(load.argv[i] + 1, op_list))
            << load.name << " argument " << i;
      }
    }
  }
}

// scan_kwsel's dispatch written out, recording each option word it visits.
void trace_walker(int argc, const wchar_t* const* argv, dispatch_trace* out) {
  out->count = 0;
  for (int i = 0; i < argc; ++i) {
    if (argv[i][0] != L'-') {
      continue;
    }
    dispatch_event e{i, kwsel(argv[i] + 1, op_list), opt_args{{0, 0, 0, 0}, 0}};
    if (e.match != kwsel_none) {
      opt_args local{{0, 0, 0, 0}, 0};
      i = fetch_opt_args(argc, argv, i, &local);
      e.values = local;
    }
    ASSERT_LT(out->count, dispatch_trace_capacity);
    out->events[out->count++] = e;
  }
}

TEST(CompiledTechnique, ScanDispatchesTheSameWordsWithTheSameValuesAsKwsel) {
  for (size_t w = 0; w < named_workload_count; ++w) {
    const named_workload& load = named_workloads[w];
    SCOPED_TRACE(load.name);
    dispatch_trace expected;
    trace_walker(load.argc, load.argv, &expected);
    dispatch_trace actual;
    compiled_technique.trace(load.argc, load.argv, &actual);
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
      {"typical", 5, 2}, {"first_hit", 4, 4},     {"last_hit", 4, 4},
      {"misses", 4, 0},  {"abbreviations", 3, 0}, {"long_mixed", 64, 43},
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
        hits += tcscmp_index(load.argv[i] + 1) != kwsel_none;
      }
    }
    EXPECT_EQ(words, expected[w].option_words) << load.name;
    EXPECT_EQ(hits, expected[w].hits) << load.name;
  }
}

}  // namespace
