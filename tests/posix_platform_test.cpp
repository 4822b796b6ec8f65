// Pins down the POSIX command line: every argument keeps its position and its characters, and a
// byte the locale cannot decode becomes U+DC80 plus the byte instead of ending the argument; the
// monotonic clock under the counter; the key read when standard input is no terminal.
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>  // pair
#include <vector>

#include "platform/counter_clock.h"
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

TEST(PosixCounter, ReadsTheMonotonicClockInSecondsAndNanoseconds) {
  // A reading of the monotonic clock lies between two others, compared as seconds first.
  timespec before{};
  timespec after{};
  clock_gettime(CLOCK_MONOTONIC, &before);
  counter_reading reading = platform_clock().read();
  clock_gettime(CLOCK_MONOTONIC, &after);
  std::pair<int64_t, int64_t> got{reading.seconds, reading.ticks};
  EXPECT_LE((std::pair<int64_t, int64_t>{before.tv_sec, before.tv_nsec}), got);
  EXPECT_LE(got, (std::pair<int64_t, int64_t>{after.tv_sec, after.tv_nsec}));
}

// Standard input for one key read: a pipe or a regular file holding `bytes`, on descriptor 0
// until restored. Returns the descriptor that reads on after the key read: the pipe's read end,
// or the same open file, whose offset the key read shares.
struct standard_input {
  int saved = -1;
  int rest = -1;
};

standard_input input_from(bool pipe_input, const std::string& bytes) {
  standard_input in;
  if (pipe_input) {
    int ends[2];
    if (pipe(ends) != 0) {
      return in;
    }
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(ends[1]);
    in.rest = ends[0];
  } else {
    FILE* f = tmpfile();
    if (f == nullptr) {
      return in;
    }
    fwrite(bytes.data(), 1, bytes.size(), f);
    fflush(f);
    in.rest = dup(fileno(f));
    fclose(f);
    lseek(in.rest, 0, SEEK_SET);
  }
  in.saved = dup(STDIN_FILENO);
  dup2(in.rest, STDIN_FILENO);
  return in;
}

std::string restore_input_and_read_rest(standard_input in) {
  dup2(in.saved, STDIN_FILENO);
  close(in.saved);
  std::string rest;
  char buffer[64];
  ssize_t got;
  while ((got = read(in.rest, buffer, sizeof buffer)) > 0) {
    rest.append(buffer, static_cast<size_t>(got));
  }
  close(in.rest);
  return rest;
}

struct key_case {
  const char* input;
  int expected;
  const char* rest;
};

TEST(PosixKeyRead, WithoutATerminalOneByteOrEndOfFile) {
  // One byte, even of a longer character: the next reader of the input gets all the rest.
  const key_case cases[] = {
      {"q", 'q', ""},
      {"xyz\n", 'x', "yz\n"},
      {"\xc3\xa9!", 0xdcc3, "\xa9!"},
      {"", -1, ""},
  };
  for (bool pipe_input : {true, false}) {
    for (const key_case& c : cases) {
      SCOPED_TRACE(std::string(pipe_input ? "pipe " : "file ") + c.input);
      standard_input in = input_from(pipe_input, c.input);
      ASSERT_GE(in.saved, 0);
      int key = platform_read_key();
      EXPECT_EQ(restore_input_and_read_rest(in), c.rest);
      EXPECT_EQ(key, c.expected);
    }
  }
}

}  // namespace
