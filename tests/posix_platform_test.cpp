// Pins down the POSIX command line: every argument keeps its position and its characters, and a
// byte the locale cannot decode becomes U+DC80 plus the byte instead of ending the argument.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

struct decode_case {
  const char* locale;
  std::vector<std::string> bytes;
  std::vector<std::wstring> expected;
};

const decode_case decode_cases[] = {
    {"C.UTF-8",
     {"kwsel64", "-add", "",
      "a\xff"
      "b",
      "\xe2\x82\xac", "\xe2\x82", "-\xc3\xa9t\xe9"},
     {L"kwsel64", L"-add", L"",
      L"a\xdcff"
      L"b",
      L"\x20ac", L"\xdce2\xdc82", L"-\x00e9t\xdce9"}},
    // The C locale is ASCII only: every byte from 0x80 up is reserved, none is lost.
    {"C", {"p", "\xc3\xa9", "-loops\x80"}, {L"p", L"\xdcc3\xdca9", L"-loops\xdc80"}},
};

TEST(PosixCommandLine, DecodesEachArgumentKeepingUndecodableBytes) {
  for (const decode_case& c : decode_cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    std::vector<char*> argv;
    for (const std::string& s : c.bytes) {
      argv.push_back(const_cast<char*>(s.c_str()));
    }
    argv.push_back(nullptr);
    wide_command_line wide =
        platform_wide_command_line(static_cast<int>(c.bytes.size()), argv.data());
    ASSERT_EQ(wide.argc, static_cast<int>(c.expected.size()));
    for (int i = 0; i < wide.argc; ++i) {
      EXPECT_EQ(std::wstring(wide.argv[i]), c.expected[i]) << "argument " << i;
    }
    EXPECT_EQ(wide.argv[wide.argc], nullptr);
  }
  unsetenv("LC_ALL");
  setlocale(LC_CTYPE, "C");
}

TEST(PosixCommandLine, LeavesNumbersInTheCLocale) {
  setenv("LC_ALL", "C.UTF-8", 1);
  char program[] = "p";
  char* argv[] = {program, nullptr};
  platform_wide_command_line(1, argv);
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
  unsetenv("LC_ALL");
  setlocale(LC_CTYPE, "C");
}

TEST(PosixCounter, IsMonotonicInNanoseconds) {
  EXPECT_EQ(platform_counter_frequency(), 1000000000);
  int64_t first = platform_counter_now();
  int64_t second = platform_counter_now();
  EXPECT_GE(second, first);
}

}  // namespace
