#!/usr/bin/env bash
# kwsel_bench's own command line: its options in --help, and the fixed iteration count the
# instruction counter relies on. Timings are not checked.
#
# usage: command_line_test.sh KWSEL_BENCH
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
bench=$1

# --help: kwsel_bench's own options, then the library's.
"$bench" --help >"$work/help" 2>&1 || fail "kwsel_bench --help ended with $?"
for option in '  --list_workloads ' '  --list_techniques ' '  --count_iterations=N ' \
  '  -- PROGRAM ARGS...' \
  '[--benchmark_filter=<regex>]'; do
  grep -qF -- "$option" "$work/help" || fail "--help lacks \"$option\""
done

# --count_iterations=N: every selected benchmark once, for exactly N iterations.
"$bench" '--benchmark_filter=^(scan/kwsel/misses|match/switch/last)(/|$)' --count_iterations=7 \
  --benchmark_format=json >"$work/count.json" 2>/dev/null || fail "--count_iterations=7 ended with $?"
[ "$(grep -c '"run_type": "iteration"' "$work/count.json")" = 2 ] ||
  fail "--count_iterations=7: not one run each of 2 benchmarks"
[ "$(grep -c '"iterations": 7,' "$work/count.json")" = 2 ] || fail "--count_iterations=7: not 7 iterations"
for bad in 0 -3 x 5x ''; do
  if "$bench" "--count_iterations=$bad" --benchmark_filter=none >"$work/bad" 2>&1; then
    fail "--count_iterations=$bad accepted"
  fi
  expect_line "$work/bad" "count_iterations=$bad wants a positive number" "--count_iterations=$bad"
done

finish ok
