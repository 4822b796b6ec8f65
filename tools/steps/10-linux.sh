# The Linux programs kwsel64 and kwsel32 with their unit and end-to-end tests.
require_packages cmake ninja-build g++ g++-multilib googletest clang-format binutils valgrind
run_preset linux-x64
run_preset linux-x86
