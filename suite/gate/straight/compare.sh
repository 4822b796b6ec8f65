#!/usr/bin/env bash
# Counts, under callgrind, the instructions of one workload call of each keyword-matching form in
# kwsel64 and in the straight implementation beside this script (straight.c, built here with
# gcc -O2), on the same argument vector, and prints both and their ratio. A workload call's
# figure is the inclusive cost of its scan_* function divided by the number of its calls.
#
# usage: compare.sh [--check] [PROGRAM [LOOPS [WORK_DIR]]]
#   PROGRAM defaults to build/linux-x64/kwsel64, LOOPS (calls per workload) to 1000, WORK_DIR
#   (the straight program and the callgrind files) to build/straight; CC names the C compiler.
#   --check: fail when any form of PROGRAM costs more than the straight one.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
program=${1:-$root/build/linux-x64/kwsel64}
loops=${2:-1000}
workline=(-add 1 2 -sub 7 -mov 3 -get -rot 9 9 -xyz -set 4)

work=${3:-$root/build/straight}
mkdir -p "$work"
"${CC:-gcc}" -std=c11 -O2 -Wall -Wextra -o "$work/straight" "$here/straight.c"

# glibc picks its string functions by processor unless told not to: these tunables pin the SSE2
# baseline, so the counts do not depend on the machine.
fixed_env=(env -i PATH=/usr/bin:/bin LC_ALL=C
  GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-AVX512F,-AVX512VL,-AVX512BW,-EVEX,-BMI2)
count() {
  local out=$1
  shift
  "${fixed_env[@]}" valgrind --tool=callgrind --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$out" "$@" </dev/null >/dev/null 2>&1
}
# Both scan the same vector: the program's path, the work line and kwsel64's own options (the
# straight program takes the loop count from them too). Each program runs twice, LOOPS and twice
# LOOPS calls per workload: the difference is the cost of LOOPS calls in the steady state, without
# what only the first call pays (the dynamic linker resolving a library function).
for run in 1 2; do
  count "$work/kwsel64.$run.callgrind" "$program" "${workline[@]}" -loops $((run * loops)) \
    -repeat 1
  count "$work/straight.$run.callgrind" "$work/straight" "$program" "${workline[@]}" \
    -loops $((run * loops)) -repeat 1
done

# Inclusive cost of a function: every cost line under its fn= entries (its own instructions and
# the costs of the calls it makes). Its calls: the calls= counts that follow a cfn= naming it.
cost_and_calls() {
  awk -v want="$2" '
    function base(name) { sub(/\(.*/, "", name); return name }
    /^fn=/ { fn = base(substr($0, 4)); next }
    /^cfn=/ { cfn = base(substr($0, 5)); next }
    /^calls=/ { split(substr($0, 7), c, " "); if (cfn == want) calls += c[1]; next }
    /^[0-9+*-]/ { if (fn == want) cost += $2 }
    END { printf "%d %d\n", cost, calls }
  ' "$1"
}
# Instructions per call of FUNCTION in the steady state: PREFIX.1 against PREFIX.2.
per_call() {
  read -r cost1 calls1 < <(cost_and_calls "$1.1.callgrind" "$2")
  read -r cost2 calls2 < <(cost_and_calls "$1.2.callgrind" "$2")
  if [ "$calls2" -le "$calls1" ]; then
    echo "no calls of $2 counted in $1" >&2
    exit 1
  fi
  awk -v d="$((cost2 - cost1))" -v n="$((calls2 - calls1))" 'BEGIN { printf "%.1f\n", d / n }'
}

worse=0
printf '%-11s %10s %10s %7s\n' form kwsel64 straight ratio
for form in kwsel kwsel_fn kwsel_n_fn kwsel_a_fn; do
  ours=$(per_call "$work/kwsel64" "scan_$form")
  theirs=$(per_call "$work/straight" "scan_$form")
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.3f", a / b }')
  printf '%-11s %10s %10s %7s\n' "$form" "$ours" "$theirs" "$ratio"
  if awk -v a="$ours" -v b="$theirs" 'BEGIN { exit !(a > b) }'; then
    worse=1
  fi
done
if [ "$check" -eq 1 ] && [ "$worse" -eq 1 ]; then
  echo "a form of $program costs more than the straight implementation" >&2
  exit 1
fi
