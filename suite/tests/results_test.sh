#!/usr/bin/env bash
# The results command: a short run on two panels writes its files into the directory it is
# given and nowhere in the source tree, prints the ns and the instruction tables with every
# technique, quotes the instructions it counted, and draws a chart with its legend, axis unit,
# error bars and caption. Timings are not checked.
#
# usage: results_test.sh KWSEL64 KWSEL_BENCH SOURCE_DIR
set -u
program=$1
bench=$2
source=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

build=$dir/build
mkdir -p "$build/suite"
ln -s "$(realpath "$program")" "$build/kwsel64"
ln -s "$(realpath "$bench")" "$build/suite/kwsel_bench"
docs_before=$(sha256sum "$source"/docs/*)
allowed=" $(/usr/bin/python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))') "

/usr/bin/python3 "$source/tools/results.py" --build "$build" --min-time 0.001 \
  --repetitions 3 --filter '^(scan/[^/]+/(misses|last_hit)|match/[^/]+/first)$' >"$dir/stdout" 2>"$dir/stderr" ||
  fail "results.py ended with $?: $(cat "$dir/stderr")"
out=$build/results
for f in suite.json instructions.txt results.md bench.svg bench.png; do
  [ -s "$out/$f" ] || fail "no $f in $out"
done
cmp -s "$dir/stdout" "$out/results.md" || fail "results.md is not what it printed"
[ "$(sha256sum "$source"/docs/*)" = "$docs_before" ] || fail "docs/ changed without --docs"

# Both tables, every technique, one column per panel run, in kwsel_bench's order although the
# repetitions ran interleaved.
mapfile -t techniques < <("$bench" --benchmark_list_tests=true | awk -F/ '$1 == "scan" && !seen[$2]++ { print $2 }')
[ "${#techniques[@]}" -ge 9 ] || fail "kwsel_bench lists ${#techniques[@]} techniques"
# A technique may be timed on single keys only (kwsel_ct_n): the panel of first keys has its own.
mapfile -t match_techniques < <("$bench" --benchmark_list_tests=true | awk -F/ '$1 == "match" && !seen[$2]++ { print $2 }')
benchmarks=$((2 * ${#techniques[@]} + ${#match_techniques[@]}))
for title in "ns per call" "instructions per call"; do
  grep -qxF "| $title | last_hit | misses | first key |" "$dir/stdout" || fail "no table \"$title\""
done
for t in "${techniques[@]}"; do
  [ "$(grep -c "^| \`$t\` | [0-9.]* | [0-9.]* | [0-9.]* |$" "$dir/stdout")" -ge 2 ] || fail "rows of $t"
done
# The quoted instructions are the ones counted (the table's row after its heading rows).
counted=$(awk '$1 == "kwsel_bench/scan/kwsel/misses" { printf "%.0f", $2 }' "$out/instructions.txt")
quoted=$(grep -A3 '^| instructions per call |' "$dir/stdout" | awk -F' *\\| *' '$2 == "`kwsel`" { print $4 }')
[ -n "$counted" ] && [ "$quoted" = "$counted" ] || fail "kwsel on misses: quoted $quoted, counted $counted"
# Pinned to a CPU of this machine's own, by default.
cpu=$(sed -n 's/.*pinned to CPU \([0-9]*\); \(g++\|clang++\) [0-9].*/\1/p' "$dir/stdout")
[ -n "$cpu" ] && [[ "$allowed" == *" $cpu "* ]] || fail "no CPU of$allowed and compiler named"

# Every repetition is kept: the error bars are drawn from them.
[ "$(grep -c '"run_type": "iteration"' "$out/suite.json")" = $((3 * benchmarks)) ] ||
  fail "suite.json does not hold 3 repetitions of each of $benchmarks benchmarks"

# The chart: legend, unit, caption, instructions beside the times, error bars.
for text in "kwsel's four forms" "the other techniques (peers)" \
  "error bars: fastest to slowest repetition" "pinned to CPU $cpu"; do
  grep -qF "$text" "$out/bench.svg" || fail "chart lacks \"$text\""
done
[ "$(grep -c '>ns per call<' "$out/bench.svg")" = 3 ] || fail "not every panel's axis says ns per call"
[ "$(grep -Ec '> [0-9.]+ ns · [0-9]+ instr<' "$out/bench.svg")" = "$benchmarks" ] ||
  fail "not every bar has its ns and instructions beside it"

# A CPU that is not the machine's is refused.
if /usr/bin/python3 "$source/tools/results.py" --build "$build" --cpu 100000 >/dev/null 2>"$dir/err"; then
  fail "--cpu 100000 accepted"
fi
grep -q "CPU 100000 is not one of this machine's" "$dir/err" || fail "--cpu 100000: $(cat "$dir/err")"

[ "$failures" -eq 0 ] && echo "ok"
