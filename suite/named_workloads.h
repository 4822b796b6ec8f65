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

// The varied stream: stream_key_count keys in a fixed pseudo-random order, keywords, leading parts
// of keywords and misses (keywords with one character changed, keywords extended) mixed, so that
// no technique's branches can learn one line, and no key is one of the runner's own options. They
// are the option words, without their "-", of the named workload "stream", some of them followed
// by values. Made before main by a generator of the suite's own from a fixed seed: the same keys
// in every build.
constexpr size_t stream_key_count = 4096;

extern const wchar_t* const* const stream_keys;

// The stream's keys again, in the same order, each ASCII letter in upper case or left in lower case
// by a draw of a fixed-seed generator of its own: the keys the techniques that take letters in
// either case run on beside the stream. Made before main.
extern const wchar_t* const* const stream_keys_any_case;
