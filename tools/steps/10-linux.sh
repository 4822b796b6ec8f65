# The Linux programs kwsel64 and kwsel32 with their unit and end-to-end tests; linux-x64 also
# builds kwsel_bench (Google Benchmark, gperf) and tests its peers and its chart command, and
# kwsel_scaling (also re2c and Abseil) with its sets, techniques and chart command.
require_packages cmake ninja-build g++ g++-multilib googletest clang-format binutils valgrind perl \
  libbenchmark-dev gperf python3-matplotlib re2c libabsl-dev
run_preset linux-x64 -DKWSEL_SUITE=ON
run_preset linux-x86
