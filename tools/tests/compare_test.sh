#!/usr/bin/env bash
# The compare command's plumbing, on very short runs whose figures are not checked: one line per
# case both techniques have whose two benchmarks --filter selects by their full names, with two
# medians, a ratio, an interval and a verdict; a technique against itself; kwsel_scaling's
# techniques; the correction named for the number of lines; over layouts, the range of the
# layouts' ratios and the heading that names them (where the build can link its program again:
# RELINKS ON); and the refusals.
#
# usage: compare_test.sh PYTHON KWSEL_BENCH KWSEL_SCALING SOURCE_DIR [RELINKS]
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
python=$1
bench=$2
scaling=$3
source=$4
relinks=${5:-ON}

build=$work/build
mkdir -p "$build/suite/scaling"
ln -s "$(realpath "$bench")" "$build/suite/kwsel_bench"
ln -s "$(realpath "$scaling")" "$build/suite/scaling/kwsel_scaling"
compare() {
  "$python" "$source/tools/compare.py" --build "$build" --layouts 1 --rounds 3 --min-time 0.001 "$@" \
    >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" != 0 ] || corrected_for_its_lines
  echo $status
}
# The correction divides by the number of lines printed: the level the intervals were computed
# at, as the heading states it, is 1 - 0.05 / (result lines), and so is the count it names.
# (compare runs in a subshell: a mismatch is kept in a file, failed at the end.)
corrected_for_its_lines() {
  local printed level
  printed=$(grep -Ec '^(scan|match|scaling)/' "$work/out")
  level=$(awk -v m="$printed" 'BEGIN { printf "%.2f", 100 * (1 - 0.05 / m) }')
  grep -q "interval: $level% each (.*Bonferroni for $printed lines: 95% together)" "$work/out" ||
    echo "$printed lines printed, but the correction is not for them: $(sed -n 2p "$work/out")" >>"$work/uncorrected"
}
selected() {  # selected PROGRAM FILTER: {benchmark: its counter "selected"} of one short run, as JSON
  "$1" --benchmark_filter="$2" --benchmark_min_time=0.001 --benchmark_repetitions=1 \
    --benchmark_format=json >"$work/selected.json" || fail "$1 --benchmark_format=json ended with $?"
  "$python" -c '
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print(json.dumps({b["run_name"]: b.get("selected") for b in runs if b["run_type"] == "iteration"},
                 sort_keys=True))
' "$work/selected.json"
}
number='[0-9]+\.[0-9]+'
line_of() {  # line_of CASE: the regex of a result line of that benchmark
  echo "^$1 +$number +$number +$number  \[$number, $number\] +(faster|slower|tie) +$number% +$number%$"
}

"$python" "$source/tools/compare.py" --help >"$work/help" 2>&1 || fail "--help ended with $?"
head -3 "$work/help" | tr -s ' \n' ' ' | grep -q '^usage: tools/compare.py .*\[--filter REGEX\] A B ' ||
  fail "--help: $(head -3 "$work/help")"
grep -q "full name as Google Benchmark prints it" "$work/help" || fail "--help does not say which name --filter searches"

# Two techniques of kwsel_bench, two cases selected by the benchmarks' full names.
[ "$(compare --filter '^(match/[^/]+/first|scan/[^/]+/misses)$' kwsel_ct kwsel_fn)" = 0 ] || fail "kwsel_ct kwsel_fn: $(cat "$work/err")"
grep -Eqx "$(line_of scan/misses)" "$work/out" || fail "no line of scan/misses: $(cat "$work/out")"
grep -Eqx "$(line_of match/first)" "$work/out" || fail "no line of match/first: $(cat "$work/out")"
[ "$(grep -Ec "^(scan|match)/" "$work/out")" = 2 ] || fail "not 2 result lines: $(cat "$work/out")"
grep -q 'Bonferroni for 2 lines' "$work/out" || fail "correction not for 2 lines"
grep -q '^kwsel_ct against kwsel_fn, kwsel_bench: ns per call, median of 3 paired rounds' \
  "$work/out" || fail "heading: $(head -1 "$work/out")"

grep -q '^unlike:' "$work/out" && fail "kwsel_ct kwsel_fn: a line of unlike work said where none is: $(cat "$work/out")"

# Where one technique selects a keyword on none of a line's keys and the other on some (gperf
# takes no abbreviation), the line has no verdict but "unlike", and a line says why; where both
# select (the first key, the stream, whose keys each selects a part of) or both reject (the
# miss), the verdict stands.
[ "$(compare --filter '/(abbreviation|abbreviations|first|miss|stream)$' kwsel_ct gperf)" = 0 ] || fail "kwsel_ct gperf: $(cat "$work/err")"
for case in match/abbreviation scan/abbreviations; do
  grep -Eqx "^$case +$number +$number +$number  \[$number, $number\] +unlike +$number% +$number%$" "$work/out" ||
    fail "kwsel_ct gperf: $case not unlike: $(cat "$work/out")"
done
for case in match/first match/miss match/stream scan/stream; do
  grep -Eqx "$(line_of "$case")" "$work/out" || fail "kwsel_ct gperf: no verdict on $case: $(cat "$work/out")"
done
grep -q '^unlike: one of the two selects a keyword on none of the line.s keys and the other on some' "$work/out" ||
  fail "kwsel_ct gperf: unlike work not explained: $(cat "$work/out")"

# The counter itself, against what the keys select: the first key selects keyword 0 for both,
# the miss nothing; the abbreviation key and the scan of abbreviations (-a, -su, -s) are selected
# by kwsel_ct alone; first_hit's four option words by both.
want='{"match/gperf/abbreviation": 0.0, "match/gperf/first": 1.0, "match/gperf/miss": 0.0, "match/kwsel_ct/abbreviation": 1.0, "match/kwsel_ct/first": 1.0, "match/kwsel_ct/miss": 0.0, "scan/gperf/abbreviations": 0.0, "scan/gperf/first_hit": 1.0, "scan/kwsel_ct/abbreviations": 1.0, "scan/kwsel_ct/first_hit": 1.0}'
got=$(selected "$bench" '^(match/(kwsel_ct|gperf)/(first|miss|abbreviation)|scan/(kwsel_ct|gperf)/(abbreviations|first_hit))$')
[ "$got" = "$want" ] || fail "kwsel_bench: the counter selected is not what the keys select: $got"

# A technique against itself: two samples of one run.
[ "$(compare kwsel kwsel --filter '^match/kwsel/last$')" = 0 ] || fail "kwsel kwsel: $(cat "$work/err")"
grep -Eqx "$(line_of match/last)" "$work/out" || fail "kwsel kwsel: $(cat "$work/out")"
grep -q '^kwsel against kwsel (two samples of one run)' "$work/out" || fail "kwsel kwsel heading"
# Two samples, not one twice: their rounds differ, so the interval is more than a point.
if grep -Eq '^match/last .*\[1\.000, 1\.000\]' "$work/out"; then fail "kwsel kwsel: one sample twice"; fi

# kwsel_scaling's benchmarks, by their full names.
[ "$(compare --filter '^scaling/[^/]+/(10|30)$' gperf re2c)" = 0 ] || fail "scaling: $(cat "$work/err")"
for case in scaling/10 scaling/30; do
  grep -Eqx "$(line_of "$case")" "$work/out" || fail "no line of $case: $(cat "$work/out")"
done
grep -q 'kwsel_scaling: ns per match' "$work/out" || fail "scaling heading: $(head -1 "$work/out")"
# Its streams are half keywords, half misses, of which no key leads a keyword: every technique
# selects half of them, on the mixed-case keys too where it takes either case.
want='{"scaling/_tcscmp/10": 0.5, "scaling/gperf/10": 0.5, "scaling/kwsel_ct/10": 0.5, "scaling/kwsel_ct_fold/10": 0.5, "scaling_any_case/kwsel_ct_fold/10": 0.5}'
got=$(selected "$scaling" '^scaling(_any_case)?/(gperf|kwsel_ct|kwsel_ct_fold|_tcscmp)/10$')
[ "$got" = "$want" ] || fail "kwsel_scaling: not half of each stream selected: $got"

# Over two layouts: each line ends with the range of the layouts' ratios, and a mark where
# their intervals disagree.
if [ "$relinks" = ON ]; then
  [ "$(compare --layouts 2 --filter '^(match/[^/]+/first|scan/[^/]+/misses)$' kwsel_ct gperf)" = 0 ] || fail "--layouts 2: $(cat "$work/err")"
  for case in match/first scan/misses; do
    grep -Eqx "^$case +$number +$number +$number  \[$number, $number\] +(faster|slower|tie) +$number% +$number%  $number–$number( \*)?$" \
      "$work/out" || fail "--layouts 2: no line of $case: $(cat "$work/out")"
  done
  grep -q '^kwsel_ct against gperf, kwsel_bench: ns per call, median of 3 paired rounds in each of 2 layouts (the program as built and its relink with seed 1) on CPU' \
    "$work/out" || fail "--layouts 2 heading: $(head -1 "$work/out")"
  grep -q "Student's over the layouts; Bonferroni for 2 lines" "$work/out" || fail "--layouts 2: the interval not said"
fi

# One build against another (here the same, through another directory): A of the one against B
# of the other, B by default A itself, the benchmarks chosen by --filter.
other=$work/other
mkdir -p "$other/suite/scaling"
ln -s "$(realpath "$bench")" "$other/suite/kwsel_bench"
ln -s "$(realpath "$scaling")" "$other/suite/scaling/kwsel_scaling"
[ "$(compare --against "$other" --filter '^match/kwsel/(first|last)$' kwsel)" = 0 ] || fail "--against: $(cat "$work/err")"
for case in match/first match/last; do
  grep -Eqx "$(line_of "$case")" "$work/out" || fail "--against: no line of $case: $(cat "$work/out")"
done
[ "$(grep -Ec "^(scan|match)/" "$work/out")" = 2 ] || fail "--against: not 2 result lines: $(cat "$work/out")"
grep -q "^kwsel of $build against kwsel of $other, kwsel_bench: ns per call, median of 3 paired rounds on CPU" \
  "$work/out" || fail "--against heading: $(head -1 "$work/out")"
# Two builds' processes, not two samples of one: the interval is more than a point.
if grep -Eq '^match/first .*\[1\.000, 1\.000\]' "$work/out"; then fail "--against: one sample twice"; fi
if [ "$relinks" = ON ]; then
  [ "$(compare --layouts 2 --against "$other" kwsel_ct kwsel_fn --filter '^scan/[^/]+/misses$')" = 0 ] ||
    fail "--against over layouts: $(cat "$work/err")"
  grep -Eqx "^scan/misses +$number +$number +$number  \[$number, $number\] +(faster|slower|tie) +$number% +$number%  $number–$number( \*)?$" \
    "$work/out" || fail "--against over layouts: $(cat "$work/out")"
  grep -q "in each of 2 layouts of each build (here the program as built and its relink with seed 1; in $other the program as built and its relink with seed 1001)" \
    "$work/out" || fail "--against over layouts heading: $(head -1 "$work/out")"
fi

# --filter is searched in the full name, technique included: one that names only A's benchmark
# selects no case of A against B, and the case alone (the name without the technique) is no name.
[ "$(compare --filter '^match/kwsel_ct/first$' kwsel_ct gperf)" = 1 ] || fail "a case with only A's benchmark selected"
[ "$(compare --filter '^match/first$' kwsel_ct gperf)" = 1 ] || fail "--filter searched in the name without the technique"
[ "$(compare --filter 'kwsel_ct/first$|gperf/first$' kwsel_ct gperf)" = 0 ] || fail "--filter on both full names: $(cat "$work/err")"
[ "$(grep -Ec "^(scan|match)/" "$work/out")" = 1 ] || fail "--filter on both full names: not 1 line: $(cat "$work/out")"

# Refusals: a technique no program has, a filter that selects nothing or is no regular expression,
# a third technique word, one round, a foreign CPU.
[ "$(compare kwsel nosuch)" = 1 ] || fail "an unknown technique: not status 1"
grep -q 'kwsel_bench: _tcscmp kwsel ' "$work/err" || fail "unknown technique: $(cat "$work/err")"
[ "$(compare --filter '^nothing$' kwsel gperf)" = 1 ] || fail "--filter selecting nothing: not status 1"
[ "$(compare --filter '(' kwsel gperf)" = 2 ] || fail "--filter not a regular expression: not status 2"
grep -q "Traceback" "$work/err" && fail "a bad --filter ends in a traceback: $(cat "$work/err")"
[ "$(compare kwsel gperf '^match/')" = 2 ] || fail "a positional REGEX accepted"
[ "$(compare --rounds 1 kwsel gperf)" = 2 ] || fail "one round: not status 2"
[ "$(compare --layouts 0 kwsel gperf)" = 2 ] || fail "no layout: not status 2"
[ "$(compare --against "$other" kwsel gperf '^match/')" = 2 ] || fail "--against with a third word: not status 2"
[ "$(compare kwsel)" = 2 ] || fail "A alone without --against: not status 2"
[ "$(compare --against "$work/nosuch" kwsel)" = 1 ] || fail "--against a tree without programs: not status 1"
[ "$(compare --cpu 100000 --filter '^match/[^/]+/first$' kwsel gperf)" = 1 ] || fail "CPU 100000 accepted"
grep -q "CPU 100000 is not one of this machine's" "$work/err" || fail "--cpu 100000: $(cat "$work/err")"

# A program that fails: its own standard error and status are shown, not a traceback.
mkdir -p "$work/broken/suite"
printf '#!/bin/sh\necho "kwsel_bench: the planted failure" >&2\nexit 5\n' >"$work/broken/suite/kwsel_bench"
chmod +x "$work/broken/suite/kwsel_bench"
[ "$(compare --build "$work/broken" kwsel gperf)" = 1 ] || fail "a failing program: not status 1"
grep -q "failed (status 5)" "$work/err" || fail "a failing program's status: $(cat "$work/err")"
grep -q "^kwsel_bench: the planted failure$" "$work/err" || fail "a failing program: $(cat "$work/err")"
grep -q "Traceback" "$work/err" && fail "a failing program ends in a traceback: $(cat "$work/err")"

[ ! -s "$work/uncorrected" ] || fail "$(cat "$work/uncorrected")"
finish ok
