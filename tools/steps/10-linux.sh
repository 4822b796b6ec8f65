# The Linux programs kwsel64 and kwsel32 with their unit and end-to-end tests; linux-x64 also
# builds kwsel_bench (Google Benchmark, gperf) and tests its peers, its instruction counts and its
# results command. The 32-bit side comes from g++-12-multilib and the i386 kernel headers, not
# g++-multilib: that pulls in gcc-multilib, which conflicts with every cross compiler (installing
# it removes g++-aarch64-linux-gnu).
require_architecture i386
require_packages cmake ninja-build g++ g++-12-multilib linux-libc-dev:i386 googletest clang-format \
  binutils valgrind perl libbenchmark-dev gperf python3-matplotlib
run_preset linux-x64 -DKWSEL_SUITE=ON
run_preset linux-x86
