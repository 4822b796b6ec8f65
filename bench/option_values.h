// The integers that follow an option word on the command line.
#pragma once

#include <cstdint>

constexpr int32_t opt_args_capacity = 4;

struct opt_args {
  int32_t val[opt_args_capacity];  // filled from the front; entries at and past cnt keep old values
  int32_t cnt;                     // entries filled by the last read, 0 to 4
};

// Base-10 value of an argument as wcstol reads it (leading blanks and a sign accepted, text
// without digits is 0), saturated to the 32-bit signed range whatever the width of long.
int32_t opt_value(const wchar_t* text);

// Reads the values that follow the option word at argv[index]: every following argument that
// does not begin with "-" is consumed, the first four are stored. Returns the index of the last
// argument consumed (index itself when there is none).
int fetch_opt_args(int argc, const wchar_t* const* argv, int index, opt_args* out);
