// Pins down how the values after an option word are read: counts, the fourth-value limit,
// consumption, and 32-bit saturation in every build.
#include "bench/option_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct value_case {
  const wchar_t* text;
  int32_t expected;
};

// Parsing stops at the first character that is no digit, so "12abc" gives 12 and text without
// digits gives 0. 2147483648 is one past INT32_MAX and clamps to it; the 32-digit numbers overflow
// 64 bits as well, so clamping a 64-bit result alone is not enough.
const value_case value_cases[] = {
    {L"0", 0},
    {L"42", 42},
    {L"+7", 7},
    {L"  42", 42},
    {L" -5", -5},
    {L"12abc", 12},
    {L"abc", 0},
    {L"", 0},
    {L"2147483647", INT32_MAX},
    {L"2147483648", INT32_MAX},
    {L"3000000000", INT32_MAX},
    {L"99999999999", INT32_MAX},
    {L"99999999999999999999999999999999", INT32_MAX},
    {L" -2147483648", INT32_MIN},
    {L" -2147483649", INT32_MIN},
    {L" -99999999999999999999999999999999", INT32_MIN},
};

TEST(OptValue, ReadsBaseTenAndSaturatesToThirtyTwoBits) {
  for (const value_case& c : value_cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.expected);
    EXPECT_EQ(opt_value(c.text), c.expected);
  }
}

struct fetch_case {
  std::vector<const wchar_t*> argv;
  int index;
  // Index of the last argument consumed, or the option's own index when no value follows. Six
  // values after index 0 give 6, though only four are stored.
  int expected_return;
  int32_t expected_cnt;
  std::vector<int32_t> expected_vals;  // the first expected_cnt entries of val
};

// A word that starts with a dash ends the values, so "-5" is not read as a number while " -5",
// with its leading space, is.
const fetch_case fetch_cases[] = {
    {{L"-add", L"1", L"2"}, 0, 2, 2, {1, 2}},
    {{L"-add", L"1", L"2", L"-sub"}, 0, 2, 2, {1, 2}},
    {{L"-add", L"1", L"2", L"3", L"4"}, 0, 4, 4, {1, 2, 3, 4}},
    {{L"-add", L"1", L"2", L"3", L"4", L"5", L"6", L"-sub", L"7"}, 0, 6, 4, {1, 2, 3, 4}},
    {{L"x", L"-add"}, 1, 1, 0, {}},
    {{L"-add", L"-5"}, 0, 0, 0, {}},
    {{L"-add", L" -5", L"-5"}, 0, 1, 1, {-5}},
    {{L"-add", L"abc"}, 0, 1, 1, {0}},
    {{L"-add", L""}, 0, 1, 1, {0}},
    {{L"-add", L"99999999999"}, 0, 1, 1, {INT32_MAX}},
    {{L"p", L"-a", L"9", L"-b", L"8", L"7"}, 3, 5, 2, {8, 7}},
};

TEST(FetchOptArgs, CountsStoresAndConsumes) {
  for (const fetch_case& c : fetch_cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " of " << c.argv.size());
    // No case expects -1 as a value, so an entry written beyond the count shows up below.
    opt_args out{{-1, -1, -1, -1}, -1};
    int returned = fetch_opt_args(static_cast<int>(c.argv.size()), c.argv.data(), c.index, &out);
    EXPECT_EQ(returned, c.expected_return);
    // Stops the test here on a wrong count, because both loops below use it as a bound for
    // indexing.
    ASSERT_EQ(out.cnt, c.expected_cnt);
    for (int32_t v = 0; v < out.cnt; ++v) {
      EXPECT_EQ(out.val[v], c.expected_vals[v]);
    }
    for (int32_t v = out.cnt; v < opt_args_capacity; ++v) {
      EXPECT_EQ(out.val[v], -1) << "entry " << v << " must keep its old value";
    }
  }
}

TEST(FetchOptArgs, LaterReadLeavesEntriesBeyondItsCount) {
  const wchar_t* argv[] = {L"-add", L"1", L"2", L"3", L"4", L"5", L"6", L"-sub", L"7"};
  opt_args local;
  EXPECT_EQ(fetch_opt_args(9, argv, 0, &local), 6);
  // Reuses the same struct: index 7 is "-sub", its one value overwrites val[0], and 2, 3, 4 remain
  // from the first read.
  EXPECT_EQ(fetch_opt_args(9, argv, 7, &local), 8);
  EXPECT_EQ(local.cnt, 1);
  EXPECT_EQ(local.val[0], 7);
  EXPECT_EQ(local.val[1], 2);
  EXPECT_EQ(local.val[2], 3);
  EXPECT_EQ(local.val[3], 4);
}

}  // namespace
