#!/usr/bin/env bash
# The way from kwsel_bench to the chart: a command line after "--" becomes the "cmdline" workload
# of every technique, the JSON holds a median per benchmark, the chart command draws every panel
# and bar from it, and the agreement script's list of workloads is there. Timings are not checked.
#
# usage: pipeline_test.sh KWSEL_BENCH CHART_PY
set -u
bench=$1
chart=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

"$bench" '--benchmark_filter=^scan/.*/(first_hit|cmdline)$|^match/.*/miss$' \
  --benchmark_min_time=0.001 --benchmark_repetitions=2 \
  --benchmark_out="$dir/suite.json" --benchmark_out_format=json \
  -- kwsel64 -add 1 2 -sub 7 >/dev/null || fail "kwsel_bench ended with $?"

techniques=(_tcscmp kwsel kwsel_fn kwsel_n_fn kwsel_a_fn gperf unordered_map binary_search switch
  kwsel_ct)
for t in "${techniques[@]}"; do
  for name in "scan/$t/cmdline" "scan/$t/first_hit" "match/$t/miss"; do
    grep -q "\"name\": \"${name}_median\"" "$dir/suite.json" || fail "no median of $name"
  done
done

"$chart" "$dir/suite.json" "$dir/suite.svg" || fail "chart.py ended with $?"
for text in "scan of cmdline" "scan of first_hit" "matcher alone, miss key" "${techniques[@]}"; do
  grep -q ">$text<" "$dir/suite.svg" 2>/dev/null || fail "chart lacks \"$text\""
done

[ "$("$bench" --list_workloads | cut -d' ' -f1 | tr '\n' ' ')" = \
  "typical first_hit last_hit misses abbreviations long_mixed " ] || fail "workload list"

[ "$failures" -eq 0 ] && echo "ok"
