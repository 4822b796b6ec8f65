// Entry point of kwsel64 and kwsel32.
#include <cstdio>

#include "bench/runner.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  wide_command_line args = platform_wide_command_line(argc, argv);
  // Filled by position: the two counter functions share one type, as do both streams, so swapping
  // either pair still compiles.
  bench_env env = {
      platform_counter_frequency, platform_counter_now, platform_read_key, stdout, stderr,
      KWSEL_PROGRAM_NAME};
  return run_bench(args.argc, args.argv, env);
}
