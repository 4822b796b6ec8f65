// The perfect hash of the workload keywords, generated at build time by gperf from
// gperf_keywords.gperf.
#pragma once

#include <cstddef>  // size_t

struct op_keyword {
  const char* name;
  int index;
};

// Longest keyword in bytes: a longer key is a miss without hashing.
constexpr size_t op_keyword_max_length = 3;

// The keyword equal to the `len` bytes at `str`, or null.
const op_keyword* find_op_keyword(const char* str, size_t len);
// The keyword equal to them with ASCII letters in either case, or null (gperf's --ignore-case).
const op_keyword* find_op_keyword_any_case(const char* str, size_t len);
