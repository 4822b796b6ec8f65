#!/usr/bin/env bash
# The developer scripts' command lines: per-call.sh's usage and refusals, and agreement.py's tables
# named so that its command lines are not taken for the suite's workloads. Timings are not
# checked.
#
# usage: scripts_test.sh PYTHON KWSEL64 KWSEL_BENCH TOOLS_DIR   (PYTHON: the Python the build found)
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
python=$1
program=$2
bench=$3
tools=$4

# per-call.sh: usage without arguments, a clear line for what it cannot run.
per_call=$tools/per-call.sh
run_per_call() {
  "$per_call" "$@" >"$work/out" 2>"$work/err"
  echo $?
}
[ "$(run_per_call)" = 2 ] || fail "per-call.sh without arguments: not status 2"
expect_line "$work/err" '^usage: per-call\.sh PROGRAM LOOPS ROUNDS' "per-call.sh usage"
[ "$(run_per_call "$work/missing" 10 1)" = 2 ] || fail "per-call.sh, missing program: not status 2"
expect_line "$work/err" "^per-call\.sh: cannot run $work/missing: not an executable file" "missing"
[ "$(run_per_call "$work" 10 1)" = 2 ] || fail "per-call.sh, a directory: not status 2"
[ "$(run_per_call "$program" 10x 1)" = 2 ] || fail "per-call.sh, LOOPS 10x: not status 2"
[ "$(run_per_call /bin/true 10 1)" = 1 ] || fail "per-call.sh, /bin/true: not status 1"
expect_line "$work/err" 'printed no "ROW = N ms" lines' "per-call.sh on /bin/true"
[ "$(run_per_call "$program" 10 3 -add 1)" = 0 ] || fail "per-call.sh on kwsel64: $(cat "$work/err")"
[ "$(cut -d' ' -f1 "$work/out" | tr '\n' ' ')" = "row kwsel_fn _tcscmp kwsel kwsel_n_fn kwsel_a_fn " ] ||
  fail "per-call.sh rows: $(cat "$work/out")"

# agreement.py: a heading per table, its command lines named NAME+loops.
build=$work/build
mkdir -p "$build/suite"
ln -s "$(realpath "$program")" "$build/kwsel64"
ln -s "$(realpath "$bench")" "$build/suite/kwsel_bench"
"$python" "$tools/counts/agreement.py" --build "$build" --loops 10 --repeat 1 --passes 1 \
  --min-time 0.001 >"$work/agreement" 2>&1 || fail "agreement.py ended with $?: $(cat "$work/agreement")"
expect_line "$work/agreement" '^Agreement: ns per call' "agreement heading"
expect_line "$work/agreement" '^Linearity: ' "linearity heading"
expect_line "$work/agreement" '^Command lines: NAME\+loops is the named workload' "naming line"
workloads=$("$bench" --list_workloads | cut -d' ' -f1)
for w in $workloads; do
  expect_line "$work/agreement" "^$w\+loops +kwsel " "agreement row of $w"
  if grep -Eq "^$w " "$work/agreement"; then
    fail "agreement.py names a command line $w, as the suite's workload"
  fi
done

finish ok
