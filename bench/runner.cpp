#include "bench/runner.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>  // strcmp, strerror
#include <cwchar>   // vfwprintf

#include "bench/bench_options.h"

const bench_entry* bench_row(const char* name) {
  for (const bench_entry& row : bench_table) {
    if (strcmp(row.name, name) == 0) {
      return &row;
    }
  }
  return nullptr;
}

double ticks_as_double(int64_t ticks) {
  uint64_t bits = static_cast<uint64_t>(ticks);
  int32_t high = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
  uint32_t low = static_cast<uint32_t>(bits);
  return high * 4294967296.0 + low;
}

namespace {

// Writes one piece of the report; false when it could not be written.
bool report(FILE* out, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  int written = vfwprintf(out, format, args);
  va_end(args);
  return written >= 0;
}

// A report that cannot be written is lost, and the run must not pass for a success. `error` is the
// errno of the failed write, taken at once: the calls after it may change errno.
int report_lost(const bench_env& env, int error) {
  fprintf(env.err, "%s: cannot write standard output: %s\n", env.program,
          error != 0 ? strerror(error) : "write error");
  return 1;
}

}  // namespace

int run_bench(int argc, const wchar_t* const* argv, const bench_env& env) {
  return run_bench_table(argc, argv, env, bench_table, bench_row_count);
}

int run_bench_table(int argc, const wchar_t* const* argv, const bench_env& env,
                    const bench_entry* table, size_t rows) {
  double ms_per_tick = 1000.0 / ticks_as_double(env.counter_frequency());

  bench_opts opts = default_bench_opts();
  parse_bench_opts(argc, argv, &opts);
  apply_bench_selection(&opts);

  int32_t loops = opts.loops.val[0];
  int32_t repeat = opts.repeat.val[0];
  if (!report(env.out, L"\r\n\r\n%i loops repeat %i times\r\n", loops, repeat)) {
    return report_lost(env, errno);
  }

  for (int32_t round = 0; round < repeat; ++round) {
    for (size_t r = 0; r < rows; ++r) {
      const bench_entry& row = table[r];
      if ((opts.sel & row.sel_bit) == 0) {
        continue;
      }
      // Only the workload calls lie between the two readings.
      int64_t start = env.counter_now();
      for (int32_t n = 0; n < loops; ++n) {
        row.workload(argc, argv);
      }
      int64_t end = env.counter_now();
      if (!report(env.out, row.format,
                  (ticks_as_double(end) - ticks_as_double(start)) * ms_per_tick)) {
        return report_lost(env, errno);
      }
    }
    if (!report(env.out, L"\r\n")) {
      return report_lost(env, errno);
    }
  }

  // The prompt must reach the user before the wait, and a write error still held in the buffer
  // shows only now; some runtimes only mark the stream, hence the error indicator too.
  if (!report(env.out, L"<key> ") || fflush(env.out) != 0 || ferror(env.out)) {
    return report_lost(env, errno);
  }
  env.read_key();
  return 0;
}
