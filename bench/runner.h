// The benchmark's main loop: options, header, timed rounds, prompt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "bench/rows.h"  // bench_entry, bench_table

// The row named `name`, or null when there is none.
const bench_entry* bench_row(const char* name);

// What the runner needs from its platform; tests hand it a fake counter and key read.
struct bench_env {
  int64_t (*counter_frequency)();  // ticks per second
  int64_t (*counter_now)();        // current tick count
  int (*read_key)();               // waits for one key, without echo
  FILE* out;                       // where the report goes
  FILE* err;                       // where a report that cannot be written is said to be lost
  const char* program;             // the program's name, for that message
};

// A 64-bit reading as a double, converted by halves: the high 32 bits as a signed number times
// 2^32, plus the low 32 bits as an unsigned number.
double ticks_as_double(int64_t ticks);

// Runs the benchmark on the wide command line and returns the exit status: 0, or 1 when the report
// could not be written (said on env.err, and no key is awaited then).
int run_bench(int argc, const wchar_t* const* argv, const bench_env& env);

// The same over another table, so tests can count the calls.
int run_bench_table(int argc, const wchar_t* const* argv, const bench_env& env,
                    const bench_entry* table, size_t rows);
