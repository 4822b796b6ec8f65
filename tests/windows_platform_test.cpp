// Pins down the Windows platform layer: the wide command line as the C runtime parses it
// (quoting, empty arguments, characters outside the ANSI code page), the performance counter, and
// the key read when standard input is a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>  // strcmp
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/counter_clock.h"
#include "platform/platform.h"

namespace {

// The flag that makes the test program the child whose command line a test reads.
const char child_flag[] = "--report-command-line";
const wchar_t child_flag_wide[] = L"--report-command-line";

// In the child: writes every argument after the report file's name, each ending in a NUL, to
// that file. Exits 2 when the vector does not end in a null pointer.
int report_command_line(int argc, char** argv) {
  wide_command_line wide = platform_wide_command_line(argc, argv);
  if (wide.argc < 3 || wide.argv[wide.argc] != nullptr) {
    return 2;
  }
  FILE* f = _wfopen(wide.argv[2], L"wb");
  if (f == nullptr) {
    return 3;
  }
  for (int i = 3; i < wide.argc; ++i) {
    fwrite(wide.argv[i], sizeof(wchar_t), wcslen(wide.argv[i]) + 1, f);
  }
  fclose(f);
  return 0;
}

struct command_line_case {
  const char* name;
  std::wstring written;  // as it stands in the command line after the report file's name
  std::vector<std::wstring> expected;
};

const command_line_case command_line_cases[] = {
    {"plain words", L"-loops 1000 -add 1 2", {L"-loops", L"1000", L"-add", L"1", L"2"}},
    {"quotes and empty arguments",
     L"\"two words\" \"\" -sub \"\" \" -7\"",
     {L"two words", L"", L"-sub", L"", L" -7"}},
    {"backslashes before quotes", L"a\\\"b c\\\\\"d e\"", {L"a\"b", L"c\\d e"}},
    // Greek and CJK: no ANSI code page holds both, the wide command line keeps them.
    {"characters outside the code page",
     L"-\x03bb\x5b57 \x20ac\xd83d\xde00",
     {L"-\x03bb\x5b57", L"\x20ac\xd83d\xde00"}},
};

std::wstring this_program() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

std::wstring read_report(const std::wstring& path) {
  std::wstring text;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (f == nullptr) {
    return text;
  }
  wchar_t buffer[256];
  size_t got;
  while ((got = fread(buffer, sizeof(wchar_t), 256, f)) > 0) {
    text.append(buffer, got);
  }
  fclose(f);
  return text;
}

TEST(WindowsCommandLine, ArgumentsAsTheCallerWroteThem) {
  std::wstring report =
      (std::filesystem::temp_directory_path() / L"kwsel-command-line.bin").wstring();
  for (const command_line_case& c : command_line_cases) {
    SCOPED_TRACE(c.name);
    std::wstring line =
        L"\"" + this_program() + L"\" " + child_flag_wide + L" \"" + report + L"\" " + c.written;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &child));
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(status, 0u);

    std::wstring text = read_report(report);
    std::vector<std::wstring> got;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find(L'\0', start);
      got.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    EXPECT_EQ(got, c.expected);
    _wremove(report.c_str());
  }
}

TEST(WindowsCounter, PositiveFrequencyAndMonotonicReadings) {
  int64_t frequency = platform_counter_frequency();
  EXPECT_GT(frequency, 0);
  EXPECT_EQ(platform_counter_frequency(), frequency);
  int64_t previous = platform_counter_now();
  for (int i = 0; i < 1000; ++i) {
    int64_t now = platform_counter_now();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(WindowsCounter, ReadsThePerformanceCounterAtItsFrequency) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER before;
  LARGE_INTEGER after;
  QueryPerformanceCounter(&before);
  counter_reading reading = platform_clock().read();
  QueryPerformanceCounter(&after);
  EXPECT_EQ(platform_clock().frequency, frequency.QuadPart);
  EXPECT_EQ(reading.seconds, 0);  // the counter gives ticks alone
  EXPECT_GE(reading.ticks, before.QuadPart);
  EXPECT_LE(reading.ticks, after.QuadPart);
}

TEST(WindowsCounter, CountsInTicksOfTheFrequency) {
  // Only a lower bound: a busy machine makes the sleep longer, never shorter. A counter in other
  // units than its frequency says is off by orders of magnitude.
  int64_t start = platform_counter_now();
  Sleep(100);
  int64_t elapsed = platform_counter_now() - start;
  EXPECT_GE(elapsed, platform_counter_frequency() / 20);
}

struct key_case {
  const char* input;
  int expected;
  const char* rest;  // what the next reader of the file finds
};

TEST(WindowsKeyRead, FromAFileOneByteOrEndOfFile) {
  const key_case cases[] = {{"q", 'q', ""}, {"xyz\r\n", 'x', "yz\r\n"}, {"", -1, ""}};
  std::wstring path = (std::filesystem::temp_directory_path() / L"kwsel-key.txt").wstring();
  HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.input);
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fputs(c.input, f);
    fclose(f);
    HANDLE in = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_INPUT_HANDLE, in);
    EXPECT_EQ(platform_read_key(), c.expected);
    SetStdHandle(STD_INPUT_HANDLE, saved);
    char rest[16];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(in, rest, sizeof rest, &got, nullptr));
    EXPECT_EQ(std::string(rest, got), c.rest);
    CloseHandle(in);
  }
  _wremove(path.c_str());
}

}  // namespace

// The test program is also the child whose command line the tests read.
int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], child_flag) == 0) {
    return report_command_line(argc, argv);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
