#!/usr/bin/env bash
# The developer scripts' and kwsel_bench's own command lines: help, the fixed iteration count the
# instruction counter relies on, per-call.sh's usage and refusals, and agreement.py's tables named
# so that its command lines are not taken for the suite's workloads. Timings are not checked.
#
# usage: scripts_test.sh KWSEL64 KWSEL_BENCH TOOLS_DIR
set -u
program=$1
bench=$2
tools=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}
# expect_line FILE REGEX WHAT: FILE has a line matching REGEX.
expect_line() {
  grep -Eq -- "$2" "$1" || fail "$3: no line matching '$2' in: $(head -c 400 "$1")"
}

# --help: kwsel_bench's own options, then the library's.
"$bench" --help >"$dir/help" 2>&1 || fail "kwsel_bench --help ended with $?"
for option in '  --list_workloads ' '  --list_techniques ' '  --count_iterations=N ' \
  '  -- PROGRAM ARGS...' \
  '[--benchmark_filter=<regex>]'; do
  grep -qF -- "$option" "$dir/help" || fail "--help lacks \"$option\""
done

# --count_iterations=N: every selected benchmark once, for exactly N iterations.
"$bench" '--benchmark_filter=^(scan/kwsel/misses|match/switch/last)(/|$)' --count_iterations=7 \
  --benchmark_format=json >"$dir/count.json" 2>/dev/null || fail "--count_iterations=7 ended with $?"
[ "$(grep -c '"run_type": "iteration"' "$dir/count.json")" = 2 ] ||
  fail "--count_iterations=7: not one run each of 2 benchmarks"
[ "$(grep -c '"iterations": 7,' "$dir/count.json")" = 2 ] || fail "--count_iterations=7: not 7 iterations"
for bad in 0 -3 x 5x ''; do
  if "$bench" "--count_iterations=$bad" --benchmark_filter=none >"$dir/bad" 2>&1; then
    fail "--count_iterations=$bad accepted"
  fi
  expect_line "$dir/bad" "count_iterations=$bad wants a positive number" "--count_iterations=$bad"
done

# per-call.sh: usage without arguments, a clear line for what it cannot run.
per_call=$tools/per-call.sh
run_per_call() {
  "$per_call" "$@" >"$dir/out" 2>"$dir/err"
  echo $?
}
[ "$(run_per_call)" = 2 ] || fail "per-call.sh without arguments: not status 2"
expect_line "$dir/err" '^usage: per-call\.sh PROGRAM LOOPS ROUNDS' "per-call.sh usage"
[ "$(run_per_call "$dir/missing" 10 1)" = 2 ] || fail "per-call.sh, missing program: not status 2"
expect_line "$dir/err" "^per-call\.sh: cannot run $dir/missing: not an executable file" "missing"
[ "$(run_per_call "$dir" 10 1)" = 2 ] || fail "per-call.sh, a directory: not status 2"
[ "$(run_per_call "$program" 10x 1)" = 2 ] || fail "per-call.sh, LOOPS 10x: not status 2"
[ "$(run_per_call /bin/true 10 1)" = 1 ] || fail "per-call.sh, /bin/true: not status 1"
expect_line "$dir/err" 'printed no "ROW = N ms" lines' "per-call.sh on /bin/true"
[ "$(run_per_call "$program" 10 3 -add 1)" = 0 ] || fail "per-call.sh on kwsel64: $(cat "$dir/err")"
[ "$(cut -d' ' -f1 "$dir/out" | tr '\n' ' ')" = "row kwsel_fn _tcscmp kwsel kwsel_n_fn kwsel_a_fn " ] ||
  fail "per-call.sh rows: $(cat "$dir/out")"

# agreement.py: a heading per table, its command lines named NAME+loops.
build=$dir/build
mkdir -p "$build/suite"
ln -s "$(realpath "$program")" "$build/kwsel64"
ln -s "$(realpath "$bench")" "$build/suite/kwsel_bench"
/usr/bin/python3 "$tools/counts/agreement.py" --build "$build" --loops 10 --repeat 1 --passes 1 \
  --min-time 0.001 >"$dir/agreement" 2>&1 || fail "agreement.py ended with $?: $(cat "$dir/agreement")"
expect_line "$dir/agreement" '^Agreement: ns per call' "agreement heading"
expect_line "$dir/agreement" '^Linearity: ' "linearity heading"
expect_line "$dir/agreement" '^Command lines: NAME\+loops is the named workload' "naming line"
workloads=$("$bench" --list_workloads | cut -d' ' -f1)
for w in $workloads; do
  expect_line "$dir/agreement" "^$w\+loops +kwsel " "agreement row of $w"
  if grep -Eq "^$w " "$dir/agreement"; then
    fail "agreement.py names a command line $w, as the suite's workload"
  fi
done

[ "$failures" -eq 0 ] && echo "ok"
