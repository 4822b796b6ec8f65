#include "bench/option_values.h"

#include <cstdint>
#include <cwchar>  // wcstol

int32_t opt_value(const wchar_t* text) {
  // long is 64 bits on 64-bit Linux (x86-64, arm64) and 32 bits on i386 Linux and on Windows;
  // clamping here makes every build read the same number.
  long value = wcstol(text, nullptr, 10);
  if (value > INT32_MAX) {
    return INT32_MAX;
  }
  if (value < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

int fetch_opt_args(int argc, const wchar_t* const* argv, int index, opt_args* out) {
  out->cnt = 0;
  for (int j = index + 1; j < argc && argv[j][0] != L'-'; ++j) {
    if (static_cast<uint32_t>(out->cnt) < static_cast<uint32_t>(opt_args_capacity)) {
      out->val[out->cnt] = opt_value(argv[j]);
      ++out->cnt;
    }
    index = j;
  }
  return index;
}
