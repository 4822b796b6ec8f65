// The platform services on Windows, from the C runtime and the Win32 API.
#include <conio.h>  // _getwch
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "platform/counter_clock.h"
#include "platform/platform.h"

// The C runtime's own parser of the wide command line; its headers do not declare it.
struct crt_startup_info {
  int new_mode;
};
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int wildcard,
                                      crt_startup_info* startup);

wide_command_line platform_wide_command_line(int, char**) {
  // The narrow arguments handed to main have passed through the ANSI code page and may have lost
  // characters; the wide ones are the command line as the caller wrote it. No wildcard expansion:
  // the arguments are words to match, not file names.
  int argc = 0;
  wchar_t** argv = nullptr;
  wchar_t** env = nullptr;
  crt_startup_info startup = {0};
  if (__wgetmainargs(&argc, &argv, &env, 0, &startup) < 0 || argv == nullptr) {
    fputs("kwsel: not enough memory for the command line\n", stderr);
    exit(1);
  }
  return wide_command_line{argc, argv};
}

namespace {

counter_reading performance_counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return counter_reading{0, now.QuadPart};  // ticks alone, no whole seconds
}

}  // namespace

counter_clock platform_clock() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return counter_clock{performance_counter, frequency.QuadPart};
}

int platform_read_key() {
  // _getwch reads the console, not standard input: with input from a file or a pipe, or with no
  // console at all, it could wait for a key nobody will press. Then take one byte or end of file
  // from standard input instead, as a script expects.
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (in == nullptr || in == INVALID_HANDLE_VALUE) {
    return -1;
  }
  if (!GetConsoleMode(in, &mode)) {
    unsigned char byte = 0;
    DWORD got = 0;
    if (!ReadFile(in, &byte, 1, &got, nullptr) || got == 0) {
      return -1;
    }
    return byte;
  }
  wint_t key = _getwch();
  return key == WEOF ? -1 : static_cast<int>(key);
}
