#!/usr/bin/env bash
# Prints callgrind's instructions per match of each technique on the four single keys (first
# "add", last "sub", miss "sux", abbreviation "su"): the count of kwsel_match_count at 101000
# matches less its count at 1000, divided by 100000, in the fixed environment that makes glibc's
# choice of string functions independent of the processor. The figure includes the counting
# loop's own 4 instructions, the same for every technique.
#
# usage: count-match.sh KWSEL_MATCH_COUNT TECHNIQUE...
#   e.g. tools/count-match.sh build/linux-x64/suite/kwsel_match_count kwsel_ct gperf kwsel
set -euo pipefail
program=$1
shift
instructions() {
  env -i PATH=/usr/bin:/bin LC_ALL=C \
    GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-AVX512F,-AVX512VL,-AVX512BW,-EVEX,-BMI2 \
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$@" 2>&1 |
    awk '/Collected :/ { print $4 }'
}
printf '%-14s %8s %8s %8s %13s\n' technique first last miss abbreviation
for technique in "$@"; do
  row=$(printf '%-14s' "$technique")
  for key in add sub sux su; do
    low=$(instructions "$technique" "$key" 1000)
    high=$(instructions "$technique" "$key" 101000)
    [ -n "$low" ] && [ -n "$high" ] || { echo "no count for $technique $key" >&2; exit 1; }
    row="$row $(awk -v a="$low" -v b="$high" -v w="$([ "$key" = su ] && echo 13 || echo 8)" \
      'BEGIN { printf "%*.2f", w, (b - a) / 100000 }')"
  done
  echo "$row"
done
