#!/usr/bin/env bash
# The way from kwsel_scaling to the chart: the program lists its sets and writes a median per
# benchmark with its counters, and the chart command prints the table with a slope per technique
# and draws the chart. Timings are not checked.
#
# usage: pipeline_test.sh KWSEL_SCALING SCALING_CHART_PY COUNT...
set -u
program=$1
chart=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

"$program" --list_sets >"$dir/sets.txt" || fail "--list_sets ended with $?"
[ "$(cut -d' ' -f1 "$dir/sets.txt" | head -n $#)" = "$(printf '%s\n' "$@")" ] ||
  fail "sets listed: $(cat "$dir/sets.txt")"

"$program" '--benchmark_filter=^scaling/(_tcscmp|gperf)/' --benchmark_min_time=0.001 \
  --benchmark_repetitions=2 --benchmark_out="$dir/scaling.json" --benchmark_out_format=json \
  >/dev/null || fail "kwsel_scaling ended with $?"
for t in _tcscmp gperf; do
  for count in "$@"; do
    grep -q "\"name\": \"scaling/$t/${count}_median\"" "$dir/scaling.json" ||
      fail "no median of scaling/$t/$count"
  done
done

"$chart" "$dir/scaling.json" "$dir/scaling.png" >"$dir/table.md" || fail "chart ended with $?"
[ -s "$dir/scaling.png" ] || fail "no chart"
head -n 1 "$dir/table.md" | grep -q "| ns per match | $(printf '%s | ' "$@")slope |" ||
  fail "table head: $(head -n 1 "$dir/table.md")"
for t in _tcscmp gperf; do
  # A figure per set and a slope.
  grep -qE "^\| \`$t\` \|( [0-9.]+ \|){$(($# + 1))}$" "$dir/table.md" || fail "no row of $t"
done

[ "$failures" -eq 0 ]
