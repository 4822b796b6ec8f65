// triehash's matchers of the workload keywords, generated at build time from op_list.
#pragma once

#include <cstddef>  // size_t

// The index of the keyword the `length` bytes at `bytes` spell, or kwsel_none.
int triehash_op_lookup(const char* bytes, size_t length);
// The same with ASCII letters in either case (triehash's --ignore-case).
int triehash_op_lookup_any_case(const char* bytes, size_t length);
