# Robustness: the whole unit and end-to-end suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the libFuzzer targets for a fixed number of inputs each, and
# (valgrind's memcheck over typical runs of kwsel64 runs in the linux-x64 tests.)
require_packages cmake ninja-build g++ googletest clang-format binutils perl \
  clang libclang-rt-14-dev valgrind
run_preset linux-asan
run_preset fuzz
for log in build/fuzz/fuzz/work/*/log; do
  echo "fuzz $(basename "$(dirname "$log")"): $(grep -m1 '^Done' "$log")," \
    "$(awk '/^stat::new_units_added/ { print $2 }' "$log") new inputs, no finding"
done

