// Pins down the benchmark's own options: defaults, abbreviations, repeats, the last value winning,
// and which forms the selectors choose.
#include "bench/bench_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Runs argument vectors through the parser and compares the resulting option values, counts and
// selector bits with expected ones. Each run starts from default_bench_opts, since options not
// named on the command line must keep their defaults. Choosing the forms to time is a separate
// step, apply_bench_selection, called after parsing, so a row without selectors expects sel to be
// 0 here.
struct options_case {
  const char* name;
  std::vector<const wchar_t*> args;  // after the program path
  // The count is that of the last occurrence, while the value survives an occurrence without a
  // number: "-loops 5 -loops" ends with value 5 and count 0.
  int32_t loops, loops_cnt;
  int32_t repeat, repeat_cnt;
  uint32_t sel;  // as parsed, before the selection rule
};

constexpr uint32_t any = sel_any;

// An option word matches the first list token it is a leading part of, so "-" and "-loop" both
// give loops, while "-loops1" leads no token and its 3 is ignored. A word starting with '-' is not
// taken as a value, but " -3" starts with a blank and is.
const options_case options_cases[] = {
    {"no arguments", {}, 10000, 1, 5, 1, 0},
    {"loops", {L"-loops", L"100"}, 100, 1, 5, 1, 0},
    {"repeat and two selectors",
     {L"-repeat", L"3", L"-loop2", L"-loop4"},
     10000,
     1,
     3,
     1,
     any | sel_tcscmp | sel_n_fn},
    {"l abbreviates loops", {L"-l", L"7"}, 7, 1, 5, 1, 0},
    {"lo abbreviates loops", {L"-lo", L"8"}, 8, 1, 5, 1, 0},
    {"loop abbreviates loops", {L"-loop", L"9"}, 9, 1, 5, 1, 0},
    {"lone dash is loops", {L"-", L"42"}, 42, 1, 5, 1, 0},
    {"r abbreviates repeat", {L"-r", L"2"}, 10000, 1, 2, 1, 0},
    {"rep abbreviates repeat", {L"-rep", L"6"}, 10000, 1, 6, 1, 0},
    {"loops without number keeps value", {L"-loops", L"5", L"-loops"}, 5, 0, 5, 1, 0},
    {"last value wins", {L"-loops", L"6", L"-loops", L"7"}, 7, 1, 5, 1, 0},
    {"values beyond four",
     {L"-repeat", L"1", L"2", L"3", L"4", L"5", L"-loop1"},
     10000,
     1,
     1,
     4,
     any | sel_fn},
    {"negative word is no value", {L"-loops", L"-7"}, 10000, 0, 5, 1, 0},
    {"zero loops", {L"-loops", L"0"}, 0, 1, 5, 1, 0},
    {"blank before sign", {L"-loops", L" -3"}, -3, 1, 5, 1, 0},
    {"loop5 matches nothing", {L"-loop5"}, 10000, 1, 5, 1, 0},
    {"loops1 matches nothing", {L"-loops1", L"3"}, 10000, 1, 5, 1, 0},
    {"case matters", {L"-Loops", L"3", L"-LOOP1"}, 10000, 1, 5, 1, 0},
    {"every selector",
     {L"-loop4", L"-loop3", L"-loop2", L"-loop1"},
     10000,
     1,
     5,
     1,
     any | sel_fn | sel_tcscmp | sel_kwsel | sel_n_fn},
    {"workload words are skipped",
     {L"-add", L"1", L"-loops", L"4", L"-sub", L"-loop3"},
     4,
     1,
     5,
     1,
     any | sel_kwsel},
    {"saturated", {L"-loops", L"3000000000"}, INT32_MAX, 1, 5, 1, 0},
};

TEST(ParseBenchOpts, ReadsOptionWordsAndTheirValues) {
  for (const options_case& c : options_cases) {
    SCOPED_TRACE(c.name);
    // The parser scans this element too; without a dash it selects nothing.
    std::vector<const wchar_t*> argv = {L"kwsel64"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    bench_opts opts = default_bench_opts();
    parse_bench_opts(static_cast<int>(argv.size()), argv.data(), &opts);
    // Only the first value is compared here; the later slots have their own test below.
    EXPECT_EQ(opts.loops.val[0], c.loops);
    EXPECT_EQ(opts.loops.cnt, c.loops_cnt);
    EXPECT_EQ(opts.repeat.val[0], c.repeat);
    EXPECT_EQ(opts.repeat.cnt, c.repeat_cnt);
    EXPECT_EQ(opts.sel, c.sel);
  }
}

TEST(ParseBenchOpts, RepeatKeepsAllFourValues) {
  // Five numbers for four slots: the 5 is dropped and the count stops at 4.
  const wchar_t* argv[] = {L"p", L"-repeat", L"1", L"2", L"3", L"4", L"5"};
  bench_opts opts = default_bench_opts();
  parse_bench_opts(7, argv, &opts);
  EXPECT_EQ(opts.repeat.cnt, 4);
  EXPECT_EQ(opts.repeat.val[1], 2);
  EXPECT_EQ(opts.repeat.val[2], 3);
  EXPECT_EQ(opts.repeat.val[3], 4);
}

TEST(ParseBenchOpts, ProgramPathIsScannedLikeAnyArgument) {
  const wchar_t* argv[] = {L"-loops", L"12"};
  bench_opts opts = default_bench_opts();
  parse_bench_opts(2, argv, &opts);
  EXPECT_EQ(opts.loops.val[0], 12);
}

// The list the parser matches: its own words, then the rows' selectors in the rows' order.
TEST(ParseBenchOpts, OptionWordsAreTheOwnWordsThenTheSelectors) {
  // The order matters: with loop1 ahead of loops, "-l" would select a form instead of setting the
  // loop count.
  EXPECT_EQ(std::wstring(opt_list), L"loops|repeat|loop1|loop2|loop3|loop4");
}

TEST(BenchSelection, NoSelectorTimesEveryFormAndSelectorsAddUp) {
  bench_opts none = default_bench_opts();
  apply_bench_selection(&none);
  // sel_a_fn has no option word of its own, so here it comes from the default selection.
  EXPECT_EQ(none.sel, sel_fn | sel_tcscmp | sel_kwsel | sel_n_fn | sel_a_fn);  // all five rows

  bench_opts some = default_bench_opts();
  // Set directly, so the selection rule is tested without the parser.
  some.sel = sel_any | sel_tcscmp | sel_n_fn;
  apply_bench_selection(&some);
  EXPECT_EQ(some.sel, sel_any | sel_tcscmp | sel_n_fn);
}

}  // namespace
