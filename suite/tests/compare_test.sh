#!/usr/bin/env bash
# The compare command's plumbing, on very short runs whose figures are not checked: one line per
# benchmark both techniques have and REGEX selects, with two medians, a ratio, an interval and a
# verdict; a technique against itself; kwsel_scaling's techniques; the correction named for the
# number of lines; and the refusals.
#
# usage: compare_test.sh PYTHON KWSEL_BENCH KWSEL_SCALING SOURCE_DIR
set -u
python=$1
bench=$2
scaling=$3
source=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

build=$dir/build
mkdir -p "$build/suite/scaling"
ln -s "$(realpath "$bench")" "$build/suite/kwsel_bench"
ln -s "$(realpath "$scaling")" "$build/suite/scaling/kwsel_scaling"
compare() {
  "$python" "$source/tools/compare.py" --build "$build" --repetitions 3 --min-time 0.001 "$@" \
    >"$dir/out" 2>"$dir/err"
  echo $?
}
number='[0-9]+\.[0-9]+'
line_of() {  # line_of CASE: the regex of a result line of that benchmark
  echo "^$1 +$number +$number +$number  \[$number, $number\] +(faster|slower|tie) +$number% +$number%$"
}

"$python" "$source/tools/compare.py" --help >"$dir/help" 2>&1 || fail "--help ended with $?"
grep -q '^usage: tools/compare.py .*A B \[REGEX\]' "$dir/help" || fail "--help: $(head -3 "$dir/help")"

# Two techniques of kwsel_bench, two benchmarks selected by the name without the technique.
[ "$(compare kwsel_ct kwsel_fn '^(match/first|scan/misses)$')" = 0 ] || fail "kwsel_ct kwsel_fn: $(cat "$dir/err")"
grep -Eqx "$(line_of scan/misses)" "$dir/out" || fail "no line of scan/misses: $(cat "$dir/out")"
grep -Eqx "$(line_of match/first)" "$dir/out" || fail "no line of match/first: $(cat "$dir/out")"
[ "$(grep -Ec "^(scan|match)/" "$dir/out")" = 2 ] || fail "not 2 result lines: $(cat "$dir/out")"
grep -q 'Bonferroni for 2 lines' "$dir/out" || fail "correction not for 2 lines"
grep -q '^kwsel_ct against kwsel_fn, kwsel_bench: ns per call, median of 3 paired rounds' \
  "$dir/out" || fail "heading: $(head -1 "$dir/out")"

# A technique against itself: two samples of one run.
[ "$(compare kwsel kwsel '^match/last$')" = 0 ] || fail "kwsel kwsel: $(cat "$dir/err")"
grep -Eqx "$(line_of match/last)" "$dir/out" || fail "kwsel kwsel: $(cat "$dir/out")"
grep -q '^kwsel against kwsel (two samples of one run)' "$dir/out" || fail "kwsel kwsel heading"
# Two samples, not one twice: their rounds differ, so the interval is more than a point.
if grep -Eq '^match/last .*\[1\.000, 1\.000\]' "$dir/out"; then fail "kwsel kwsel: one sample twice"; fi

# kwsel_scaling's benchmarks, by their names without the technique.
[ "$(compare gperf re2c '^scaling/(10|30)$')" = 0 ] || fail "scaling: $(cat "$dir/err")"
for case in scaling/10 scaling/30; do
  grep -Eqx "$(line_of "$case")" "$dir/out" || fail "no line of $case: $(cat "$dir/out")"
done
grep -q 'kwsel_scaling: ns per match' "$dir/out" || fail "scaling heading: $(head -1 "$dir/out")"

# Refusals: a technique no program has, a REGEX that selects nothing, one round, a foreign CPU.
[ "$(compare kwsel nosuch)" = 1 ] || fail "an unknown technique: not status 1"
grep -q 'kwsel_bench: _tcscmp kwsel ' "$dir/err" || fail "unknown technique: $(cat "$dir/err")"
[ "$(compare kwsel gperf '^nothing$')" = 1 ] || fail "REGEX selecting nothing: not status 1"
[ "$(compare --repetitions 1 kwsel gperf)" = 2 ] || fail "one round: not status 2"
[ "$(compare --cpu 100000 kwsel gperf '^match/first$')" = 1 ] || fail "CPU 100000 accepted"
grep -q "CPU 100000 is not one of this machine's" "$dir/err" || fail "--cpu 100000: $(cat "$dir/err")"

[ "$failures" -eq 0 ] && echo "ok"
