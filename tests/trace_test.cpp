// Pins down what every row of the runner's table dispatches. Each row's workload, reached through
// the table, scans command lines holding every kind of word, and every reading of an option's
// values that it makes is recorded: this test's build of the workloads routes fetch_opt_args
// through the recorder below. A wrong or missing keyword, a lost branch of the chain, values read
// in another base, or a row wired to a workload of other semantics changes the trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "bench/option_values.h"
#include "bench/runner.h"
#include "bench/technique_kinds.h"
#include "bench/workloads.h"

namespace {

// Every call a workload makes to read an option's values: the option word's index and the values.
struct dispatch {
  int arg;
  std::vector<int32_t> values;

  bool operator==(const dispatch& other) const {
    return arg == other.arg && values == other.values;
  }
};

void PrintTo(const dispatch& d, std::ostream* os) {
  *os << "argument " << d.arg << " (";
  for (size_t v = 0; v < d.values.size(); ++v) {
    *os << (v > 0 ? " " : "") << d.values[v];
  }
  *os << ")";
}

bool recording = false;
std::vector<dispatch> recorded;

}  // namespace

int traced_fetch_opt_args(int argc, const wchar_t* const* argv, int index, opt_args* out);

// What the workloads of this build call instead of fetch_opt_args: the real reading, recorded.
int traced_fetch_opt_args(int argc, const wchar_t* const* argv, int index, opt_args* out) {
  int last = fetch_opt_args(argc, argv, index, out);
  if (recording) {
    recorded.push_back(dispatch{index, std::vector<int32_t>(out->val, out->val + out->cnt)});
  }
  return last;
}

namespace {

// The rows match a key in the three ways of technique_semantics: kwsel and kwsel_fn a leading
// part, _tcscmp and kwsel_n_fn the whole word, kwsel_a_fn a keyword that begins the key.
struct row_expectation {
  const char* name;
  bench_workload workload;
  technique_semantics matching;
};

// The row each name must name; two pairs of rows dispatch alike, so the workload is checked too.
const row_expectation rows[] = {
    {"kwsel_fn", scan_kwsel_fn, technique_semantics::leading_part},
    {"_tcscmp", scan_tcscmp, technique_semantics::whole_word},
    {"kwsel", scan_kwsel, technique_semantics::leading_part},
    {"kwsel_n_fn", scan_kwsel_n_fn, technique_semantics::whole_word},
    {"kwsel_a_fn", scan_kwsel_a_fn, technique_semantics::keyword_begins_key},
};

struct trace_case {
  const char* name;
  std::vector<const wchar_t*> argv;  // the whole vector, program path first
  std::vector<dispatch> leading_part;
  std::vector<dispatch> whole_word;
  std::vector<dispatch> keyword_begins_key;
};

const std::vector<dispatch> every_second_from_1 = {
    {1, {1}},  {3, {2}},  {5, {3}},  {7, {4}},  {9, {5}},
    {11, {6}}, {13, {7}}, {15, {8}}, {17, {9}}, {19, {10}},
};

const trace_case trace_cases[] = {
    {"every keyword",
     {L"kwsel64", L"-add", L"1",    L"-rem", L"2",    L"-del", L"3",
      L"-mov",    L"4",    L"-set", L"5",    L"-get", L"6",    L"-mul",
      L"7",       L"-div", L"8",    L"-rot", L"9",    L"-sub", L"10"},
     every_second_from_1,
     every_second_from_1,
     every_second_from_1},
    {"abbreviations",
     {L"kwsel64", L"-a", L"1",   L"-re", L"2",   L"-d", L"3",   L"-mo", L"4",   L"-s", L"5",
      L"-g",      L"6",  L"-mu", L"7",   L"-di", L"8",  L"-ro", L"9",   L"-su", L"10"},
     every_second_from_1,
     {},
     {}},
    {"extensions",
     {L"kwsel64", L"-addx",   L"1",       L"-remove", L"2",       L"-delete", L"3",
      L"-movx",   L"4",       L"-settle", L"5",       L"-getter", L"6",       L"-mult",
      L"7",       L"-divide", L"8",       L"-rotate", L"9",       L"-subway", L"10"},
     {},
     {},
     every_second_from_1},
    {"misses",
     {L"kwsel64", L"-adx", L"1", L"-sux", L"2", L"-ADD", L"3", L"-Sub", L"4", L"-zzz", L"5", L"-dd",
      L"6", L"-x"},
     {},
     {},
     {}},
    {"a lone dash",
     {L"kwsel64", L"-", L"1", L"2", L"-add", L"3"},
     {{1, {1, 2}}, {4, {3}}},
     {{4, {3}}},
     {{4, {3}}}},
    {"words without values",
     {L"kwsel64", L"-add", L"-sub", L"-mov"},
     {{1, {}}, {2, {}}, {3, {}}},
     {{1, {}}, {2, {}}, {3, {}}},
     {{1, {}}, {2, {}}, {3, {}}}},
    {"more than four values",
     {L"kwsel64", L"-add", L"1", L"2", L"3", L"4", L"5", L"6", L"-sub", L"7"},
     {{1, {1, 2, 3, 4}}, {8, {7}}},
     {{1, {1, 2, 3, 4}}, {8, {7}}},
     {{1, {1, 2, 3, 4}}, {8, {7}}}},
    {"values in other notations",
     {L"kwsel64", L"-add", L"010", L"0x10", L"+7", L" -5", L"-sub", L"99999999999",
      L" -99999999999", L"abc", L"7x"},
     {{1, {10, 0, 7, -5}}, {6, {2147483647, -2147483647 - 1, 0, 7}}},
     {{1, {10, 0, 7, -5}}, {6, {2147483647, -2147483647 - 1, 0, 7}}},
     {{1, {10, 0, 7, -5}}, {6, {2147483647, -2147483647 - 1, 0, 7}}}},
    {"the benchmark's own options",
     {L"kwsel64", L"-loops", L"5", L"-repeat", L"1", L"-loop3", L"-add", L"1", L"-l", L"2", L"-r",
      L"3"},
     {{6, {1}}, {10, {3}}},
     {{6, {1}}},
     {{6, {1}}}},
    {"the program path is scanned too",
     {L"-sub", L"3", L"-a", L"4"},
     {{0, {3}}, {2, {4}}},
     {{0, {3}}},
     {{0, {3}}}},
};

const std::vector<dispatch>& expected_for(const trace_case& c, technique_semantics matching) {
  switch (matching) {
    case technique_semantics::leading_part:
      return c.leading_part;
    case technique_semantics::whole_word:
      return c.whole_word;
    case technique_semantics::keyword_begins_key:
      return c.keyword_begins_key;
    case technique_semantics::unique_abbreviation:
    case technique_semantics::leading_part_any_case:
    case technique_semantics::whole_word_any_case:
      break;
  }
  // Only the comparison suite's techniques select so; no row of kwsel64 does.
  ADD_FAILURE() << "no row of kwsel64 selects by " << semantics_word(matching);
  return c.keyword_begins_key;
}

const row_expectation* expectation_for(const char* name) {
  for (const row_expectation& r : rows) {
    if (std::string(name) == r.name) {
      return &r;
    }
  }
  return nullptr;
}

TEST(RowTrace, EveryRowDispatchesAsItsNameSays) {
  ASSERT_EQ(std::size(bench_table), std::size(rows));
  for (const bench_entry& row : bench_table) {
    const row_expectation* expected = expectation_for(row.name);
    ASSERT_NE(expected, nullptr) << "a row named \"" << row.name << "\"";
    EXPECT_EQ(row.workload, expected->workload) << "row " << row.name << " times another workload";
    for (const trace_case& c : trace_cases) {
      SCOPED_TRACE(std::string("row ") + row.name + ", " + c.name);
      recorded.clear();
      recording = true;
      row.workload(static_cast<int>(c.argv.size()), c.argv.data());
      recording = false;
      EXPECT_EQ(recorded, expected_for(c, expected->matching));
    }
  }
}

// Each name names one row, the one bench_row finds by it, whose result line it labels.
TEST(RowTrace, EveryNameHasOneRow) {
  for (const row_expectation& r : rows) {
    int found = 0;
    for (const bench_entry& row : bench_table) {
      found += std::string(row.name) == r.name;
    }
    EXPECT_EQ(found, 1) << r.name;
    const bench_entry* row = bench_row(r.name);
    ASSERT_NE(row, nullptr) << r.name;
    EXPECT_STREQ(row->name, r.name);
    // The line, past its padding, begins with the name.
    std::wstring line(row->format);
    std::wstring name(r.name, r.name + std::string(r.name).size());
    EXPECT_EQ(line.substr(line.find_first_not_of(L' '), name.size() + 3), name + L" = ")
        << r.name << "'s result line";
  }
  EXPECT_EQ(bench_row("kwsel_ct"), nullptr);
  EXPECT_EQ(bench_row(""), nullptr);
  EXPECT_EQ(bench_row("kwsel_f"), nullptr);
}

// The one definition of the workload keywords, and the forms derived from it.
TEST(WorkloadKeywords, AreTheTenInIndexOrder) {
  const wchar_t* const expected[] = {L"add", L"rem", L"del", L"mov", L"set",
                                     L"get", L"mul", L"div", L"rot", L"sub"};
  ASSERT_EQ(op_count, std::size(expected));
  ASSERT_EQ(op_words.size(), std::size(expected));
  std::wstring joined;
  for (size_t i = 0; i < op_count; ++i) {
    EXPECT_EQ(std::wstring(op_words[i]), expected[i]) << "keyword " << i;
    joined += (i > 0 ? L"|" : L"") + std::wstring(expected[i]);
  }
  EXPECT_EQ(std::wstring(op_list), joined);
}

}  // namespace
