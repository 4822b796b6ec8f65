# Robustness: the whole unit and end-to-end suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the libFuzzer targets for a fixed number of inputs each, and
# valgrind's memcheck over typical runs of kwsel64.
require_packages cmake ninja-build g++ googletest clang-format binutils perl \
  clang libclang-rt-14-dev valgrind
run_preset linux-asan
run_preset fuzz
for log in build/fuzz/fuzz/work/*/log; do
  echo "fuzz $(basename "$(dirname "$log")"): $(grep -m1 '^Done' "$log")," \
    "$(awk '/^stat::new_units_added/ { print $2 }' "$log") new inputs, no finding"
done

# The 64-bit build may have been configured before valgrind was installed: configure it again,
# so that its memcheck test exists, and run that test alone.
echo "=== linux-x64: memcheck"
cmake --preset linux-x64 >/dev/null
cmake --build --preset linux-x64
ctest --preset linux-x64 -L memcheck
