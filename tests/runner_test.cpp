// Pins down the runner against a fake counter and key read: the header, the rows in table order,
// the rounds, the number of calls, the empty interval and the millisecond figures.
#include "bench/runner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iterator>  // size
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "bench/workload_keywords.h"
#include "kwsel_ct_lists.h"  // ct_op_list

namespace {

// The fake platform. Readings are handed out in order; when they run out the last one repeats.
int64_t fake_frequency = 1000;
std::deque<int64_t> fake_readings;
int64_t last_reading = 0;
int counter_reads = 0;
int key_reads = 0;
std::string output_path;
std::string output_at_key_read;

int64_t read_fake_frequency() {
  return fake_frequency;
}

int64_t read_fake_counter() {
  ++counter_reads;
  if (!fake_readings.empty()) {
    last_reading = fake_readings.front();
    fake_readings.pop_front();
  }
  return last_reading;
}

// Text mode, as the report is written: on Windows the file holds a CR before each LF and reading
// drops it again, so the tests see the runner's own characters on every platform.
std::string read_file(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) {
    return text;
  }
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    text.append(buffer, got);
  }
  std::fclose(f);
  return text;
}

int read_fake_key() {
  ++key_reads;
  output_at_key_read = read_file(output_path);
  return 'x';
}

class RunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    output_path =
        (std::filesystem::temp_directory_path() /
         (std::string("kwsel-runner-") + info->name() + "-" +
          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt"))
            .string();
    fake_frequency = 1000;
    fake_readings.clear();
    last_reading = 0;
    counter_reads = 0;
    key_reads = 0;
    output_at_key_read.clear();
  }
  void TearDown() override {
    std::remove(output_path.c_str());
  }

  // Runs the runner over `table` (the real one by default) and returns what it printed.
  std::string run(std::vector<const wchar_t*> args, const bench_entry* table = bench_table,
                  size_t rows = bench_row_count) {
    args.insert(args.begin(), L"kwsel64");
    FILE* out = std::fopen(output_path.c_str(), "w");
    EXPECT_NE(out, nullptr);
    bench_env env = {read_fake_frequency, read_fake_counter, read_fake_key, out, stderr, "kwsel64"};
    EXPECT_EQ(run_bench_table(static_cast<int>(args.size()), args.data(), env, table, rows), 0);
    std::fclose(out);
    return read_file(output_path);
  }

  // Runs the runner with a report that cannot be written (a stream open only for reading) and
  // returns its status; `message` gets what it said on its error stream.
  int run_unwritable(std::vector<const wchar_t*> args, std::string* message) {
    args.insert(args.begin(), L"kwsel64");
    FILE* existing = std::fopen(output_path.c_str(), "w");
    EXPECT_NE(existing, nullptr);
    std::fclose(existing);
    std::string err_path = output_path + ".err";
    FILE* out = std::fopen(output_path.c_str(), "r");
    FILE* err = std::fopen(err_path.c_str(), "w");
    EXPECT_NE(out, nullptr);
    EXPECT_NE(err, nullptr);
    bench_env env = {read_fake_frequency, read_fake_counter, read_fake_key, out, err, "kwsel64"};
    int status = run_bench(static_cast<int>(args.size()), args.data(), env);
    std::fclose(out);
    std::fclose(err);
    *message = read_file(err_path);
    std::remove(err_path.c_str());
    return status;
  }
};

const char all_rows_of_nothing[] =
    "  kwsel_fn = 0.000000 ms\r\n"
    "   _tcscmp = 0.000000 ms\r\n"
    "     kwsel = 0.000000 ms\r\n"
    "kwsel_n_fn = 0.000000 ms\r\n"
    "kwsel_a_fn = 0.000000 ms\r\n"
    "\r\n";

TEST_F(RunnerTest, OneRoundPrintsHeaderEveryRowInTableOrderAndThePrompt) {
  std::string out = run({L"-loops", L"0", L"-repeat", L"1"});
  EXPECT_EQ(out,
            std::string("\r\n\r\n0 loops repeat 1 times\r\n") + all_rows_of_nothing + "<key> ");
  EXPECT_EQ(counter_reads, 10);
  EXPECT_EQ(key_reads, 1);
}

// A lost report is a failure: one line naming the program and the reason, no key wait, status 1,
// whether the write fails at the first buffer flush within the rounds or only at the prompt.
TEST_F(RunnerTest, UnwritableReportEndsWithStatusOneAndNoKeyWait) {
  const std::vector<const wchar_t*> cases[] = {
      {L"-repeat", L"0"},
      {L"-loops", L"0", L"-repeat", L"1"},
      {L"-loops", L"0", L"-repeat", L"5000"},
  };
  for (const std::vector<const wchar_t*>& args : cases) {
    SCOPED_TRACE(std::to_string(args.size()) + " arguments");
    key_reads = 0;
    std::string message;
    EXPECT_EQ(run_unwritable(args, &message), 1);
    EXPECT_EQ(key_reads, 0);
    const std::string start = "kwsel64: cannot write standard output: ";
    EXPECT_EQ(message.compare(0, start.size(), start), 0) << message;
    EXPECT_GT(message.size(), start.size() + 1) << "no reason given: " << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "not one line: " << message;
  }
}

TEST_F(RunnerTest, PromptIsWrittenOutBeforeTheKeyIsAwaited) {
  std::string out = run({L"-repeat", L"0"});
  EXPECT_EQ(out, "\r\n\r\n10000 loops repeat 0 times\r\n<key> ");
  EXPECT_EQ(output_at_key_read, out);
  EXPECT_EQ(counter_reads, 0);
}

TEST_F(RunnerTest, TableOrderNotCommandLineOrderAndEveryRound) {
  std::string out = run({L"-loop3", L"-loop1", L"-loops", L"0", L"-repeat", L"2"});
  const char round[] = "  kwsel_fn = 0.000000 ms\r\n     kwsel = 0.000000 ms\r\n\r\n";
  EXPECT_EQ(out, std::string("\r\n\r\n0 loops repeat 2 times\r\n") + round + round + "<key> ");
}

TEST_F(RunnerTest, HeaderIsPrintedWhateverTheValues) {
  EXPECT_EQ(run({L"-loops", L" -4", L"-repeat", L" -1"}),
            "\r\n\r\n-4 loops repeat -1 times\r\n<key> ");
  EXPECT_EQ(run({L"-loops", L"3000000000", L"-repeat", L"0"}),
            "\r\n\r\n2147483647 loops repeat 0 times\r\n<key> ");
}

struct figure_case {
  int64_t frequency;
  int64_t start, end;
  const char* line;
};

const figure_case figure_cases[] = {
    {3579545, 4096, 4352, "  kwsel_fn = 0.071517 ms\r\n"},
    // The low half wraps: the readings are converted whole before the subtraction.
    {1000, 4294967040, 4294967424, "  kwsel_fn = 384.000000 ms\r\n"},
    {1000000000, 0, 1500000, "  kwsel_fn = 1.500000 ms\r\n"},
    {10000000, 5, 5, "  kwsel_fn = 0.000000 ms\r\n"},
};

TEST_F(RunnerTest, ElapsedMillisecondsFromTheCounter) {
  for (const figure_case& c : figure_cases) {
    SCOPED_TRACE(c.line);
    fake_frequency = c.frequency;
    fake_readings = {c.start, c.end};
    std::string out = run({L"-loop1", L"-loops", L"0", L"-repeat", L"1"});
    EXPECT_EQ(out, std::string("\r\n\r\n0 loops repeat 1 times\r\n") + c.line + "\r\n<key> ");
  }
}

// A table of counting workloads shows how many calls each measurement makes. The selectors are
// the program's (the options parser reads them from its own table).
int calls[5];
template <int Row>
void count_call(int, const wchar_t* const*) {
  ++calls[Row];
}
const bench_entry counting_table[5] = {
    {sel_fn, "1", L"loop1", L"1 %lf\r\n", count_call<0>},
    {sel_tcscmp, "2", L"loop2", L"2 %lf\r\n", count_call<1>},
    {sel_kwsel, "3", L"loop3", L"3 %lf\r\n", count_call<2>},
    {sel_n_fn, "4", L"loop4", L"4 %lf\r\n", count_call<3>},
    {sel_a_fn, "5", no_selector, L"5 %lf\r\n", count_call<4>},
};

struct calls_case {
  std::vector<const wchar_t*> args;
  int expected[5];
};

const calls_case calls_cases[] = {
    {{L"-loops", L"7", L"-repeat", L"3"}, {21, 21, 21, 21, 21}},
    {{L"-loops", L"7", L"-repeat", L"3", L"-loop2"}, {0, 21, 0, 0, 0}},
    {{L"-loops", L"2", L"-repeat", L"1", L"-loop4", L"-loop1"}, {2, 0, 0, 2, 0}},
    {{L"-loops", L"0", L"-repeat", L"4"}, {0, 0, 0, 0, 0}},
    {{L"-loops", L" -5", L"-repeat", L"2"}, {0, 0, 0, 0, 0}},
    {{L"-loops", L"9", L"-repeat", L"0"}, {0, 0, 0, 0, 0}},
    {{L"-loops", L"1", L"-repeat", L" -2"}, {0, 0, 0, 0, 0}},
};

TEST_F(RunnerTest, EachMeasurementCallsItsWorkloadLoopsTimes) {
  for (const calls_case& c : calls_cases) {
    std::fill(std::begin(calls), std::end(calls), 0);
    run(c.args, counting_table, std::size(counting_table));
    for (int row = 0; row < 5; ++row) {
      EXPECT_EQ(calls[row], c.expected[row]) << "row " << row + 1;
    }
  }
}

TEST(TicksAsDouble, ConvertsByHalves) {
  EXPECT_EQ(ticks_as_double(0), 0.0);
  EXPECT_EQ(ticks_as_double(4294967295), 4294967295.0);
  EXPECT_EQ(ticks_as_double(4294967296), 4294967296.0);
  EXPECT_EQ(ticks_as_double(-1), -1.0);
  EXPECT_EQ(ticks_as_double(INT64_C(0x123456789)), 4886718345.0);
}

// The facility's tests take the workload keywords from their own list: it is the program's.
TEST(WorkloadKeywords, AreTheFacilityTestsList) {
  EXPECT_EQ(std::wstring(ct_op_list), std::wstring(op_list));
}

}  // namespace
