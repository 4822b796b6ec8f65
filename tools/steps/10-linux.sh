# The Linux programs kwsel64 and kwsel32 with their unit and end-to-end tests; linux-x64 also
# builds kwsel_bench (Google Benchmark, gperf, re2c, Abseil) and tests its peers and its chart
# command.
require_packages cmake ninja-build g++ g++-multilib googletest clang-format binutils valgrind perl \
  libbenchmark-dev gperf re2c libabsl-dev python3-matplotlib
run_preset linux-x64 -DKWSEL_SUITE=ON
run_preset linux-x86
