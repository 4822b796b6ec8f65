// The services the benchmark takes from its platform. One implementation per platform
// (posix.cpp, windows.cpp); the build picks the file.
#pragma once

#include <cstdint>

struct wide_command_line {
  int argc;
  wchar_t** argv;  // argc wide strings and a null pointer; lives until the program ends
};

// The program's arguments as wide strings, from the arguments handed to main. Made once, at
// start; the storage belongs to the platform layer (a later call frees the earlier result).
wide_command_line platform_wide_command_line(int argc, char** argv);

// Ticks per second of platform_counter_now, fixed for the life of the process.
int64_t platform_counter_frequency();

// A monotonic tick count since a base taken when the program started, not since the machine's
// boot: readings stay small enough for a double to hold them to the tick, however long the
// machine has been up (2^53 nanoseconds is about 104 days).
int64_t platform_counter_now();

// Waits for one key press and returns its character, without echoing it. Returns at once, with
// -1, when there is no key to wait for (input at end of file or closed). Input that is no
// terminal gives up one byte and keeps the rest for its next reader. A signal that ends the
// program, or stops it (Ctrl-Z), leaves the terminal as the wait found it; continued, the program
// waits for its key as before. A signal the caller ignores stays ignored.
int platform_read_key();
