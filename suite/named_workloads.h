// The command lines the suite times every technique on: each is a whole argument vector, program
// name first, as a workload receives it.
#pragma once

#include <cstddef>

struct named_workload {
  const char* name;
  int argc;
  const wchar_t* const* argv;
};

extern const named_workload named_workloads[];
extern const size_t named_workload_count;

// Single keys for the matchers timed alone.
struct named_key {
  const char* name;
  const wchar_t* key;
};

extern const named_key named_keys[];
extern const size_t named_key_count;
