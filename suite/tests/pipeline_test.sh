#!/usr/bin/env bash
# The way from kwsel_bench to the chart: a command line after "--" becomes the "cmdline" workload
# of every technique, the JSON holds a median per benchmark, the chart command draws every panel
# and bar from it, and the agreement script's list of workloads is there. Timings are not checked.
#
# usage: pipeline_test.sh KWSEL_BENCH CHART_COMMAND...   (such as: PYTHON tools/charts/chart.py)
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
bench=$1
chart=("${@:2}")
# shellcheck source=/dev/null
source "$(dirname "$0")/technique_list.sh"

"$bench" '--benchmark_filter=^scan/.*/(first_hit|cmdline|stream)$|^match/.*/(miss|stream)$' \
  --benchmark_min_time=0.001 --benchmark_repetitions=2 \
  --benchmark_out="$work/suite.json" --benchmark_out_format=json \
  -- kwsel64 -add 1 2 -sub 7 >/dev/null || fail "kwsel_bench ended with $?"

check_technique_list "$bench" "$work"
# The workload keywords, alone of the sets, carry re2c's matcher of leading parts; the compiled
# form comes in both key forms, both of its family, and under unique abbreviations beside its
# run-time peer.
for line in $'re2c_prefix\tleading_part\tpeer' $'kwsel_ct\tleading_part\tcompiled_form' \
  $'kwsel_ct_n\tleading_part\tcompiled_form' $'kwsel_ct_unique\tunique_abbreviation\tcompiled_form' \
  $'sorted_range\tunique_abbreviation\tpeer'; do
  grep -qxF "$line" "$work/techniques.txt" || fail "kwsel_bench does not list: $line"
done
check_techniques_context "$work/suite.json" "$work"
mapfile -t techniques < <(cut -f1 "$work/techniques.txt")
[ "${#techniques[@]}" -gt 0 ] || fail "no techniques listed"
# Every technique is timed on single keys; those that scan (all but the form that takes the key's
# length) on every workload too.
mapfile -t scanning < <("$bench" --benchmark_list_tests=true | awk -F/ '$1 == "scan" && !seen[$2]++ { print $2 }')
[ "${#scanning[@]}" -ge $((${#techniques[@]} - 1)) ] || fail "only ${#scanning[@]} techniques scan"
for t in "${techniques[@]}"; do
  for name in "match/$t/miss" "match/$t/stream"; do
    grep -q "\"name\": \"${name}_median\"" "$work/suite.json" || fail "no median of $name"
  done
done
for t in "${scanning[@]}"; do
  for name in "scan/$t/cmdline" "scan/$t/first_hit" "scan/$t/stream"; do
    grep -q "\"name\": \"${name}_median\"" "$work/suite.json" || fail "no median of $name"
  done
done

"${chart[@]}" "$work/suite.json" "$work/suite.svg" || fail "chart.py ended with $?"
for text in "scan of cmdline" "scan of first_hit" "scan of stream" "matcher alone, miss key" \
  "matcher alone, stream key" "${techniques[@]}"; do
  grep -q ">$text<" "$work/suite.svg" 2>/dev/null || fail "chart lacks \"$text\""
done

[ "$("$bench" --list_workloads | cut -d' ' -f1 | tr '\n' ' ')" = \
  "typical first_hit last_hit misses abbreviations long_mixed stream " ] || fail "workload list"

finish ok
