#!/usr/bin/env bash
# The results command: a short run over two layouts on three panels writes its files into the directory it is
# given and nowhere in the source tree, prints the ns, spread and instruction tables with every
# technique, every time ratio with its interval, a fastest line per panel, quotes the
# instructions it counted, and draws a chart with its legend, axis unit, error bars and caption;
# with --docs (from a copy of the scripts) it writes the pages' tables between their markers, from
# a run it calls fit, or with --allow-unfit saying on each page that the run was unfit.
# Timings are not checked.
#
# usage: results_test.sh PYTHON KWSEL64 KWSEL_BENCH SOURCE_DIR   (PYTHON: the Python the build found)
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
python=$1
program=$2
bench=$3
source=$4

build=$work/build
mkdir -p "$build/suite"
ln -s "$(realpath "$program")" "$build/kwsel64"
ln -s "$(realpath "$bench")" "$build/suite/kwsel_bench"
docs_before=$(sha256sum "$source"/docs/* "$source/README.md")
allowed=" $("$python" -c 'import os; print(*sorted(os.sched_getaffinity(0)))') "

"$python" "$source/tools/results.py" --build "$build" --min-time 0.001 --layouts 2 \
  --rounds 3 --filter '^(scan/[^/]+/(misses|last_hit)|match/[^/]+/first)$' >"$work/stdout" 2>"$work/stderr" ||
  fail "results.py ended with $?: $(cat "$work/stderr")"
out=$build/results
for f in suite.json instructions.txt results.md bench.svg bench.png; do
  [ -s "$out/$f" ] || fail "no $f in $out"
done
cmp -s "$work/stdout" "$out/results.md" || fail "results.md is not what it printed"
[ "$(sha256sum "$source"/docs/* "$source/README.md")" = "$docs_before" ] || fail "docs/ changed without --docs"

# Both tables, every technique, one column per panel run, in kwsel_bench's order although the
# repetitions ran interleaved.
mapfile -t techniques < <("$bench" --list_techniques | cut -f1)
[ "${#techniques[@]}" -ge 9 ] || fail "kwsel_bench lists ${#techniques[@]} techniques"
# A technique may be timed on single keys only (kwsel_ct_n, which takes the key's length):
# those that scan have the scans' panels.
filter='^(scan/[^/]+/(misses|last_hit)|match/[^/]+/first)$'
mapfile -t scanning < <("$bench" --benchmark_list_tests=true | awk -F/ '$1 == "scan" && !seen[$2]++ { print $2 }')
benchmarks=$("$bench" --benchmark_list_tests=true "--benchmark_filter=$filter" | wc -l)
[ "$benchmarks" = $((2 * ${#scanning[@]} + ${#techniques[@]})) ] || fail "$benchmarks benchmarks selected"
for title in "ns per call" "spread, %" "layouts' max / min" "instructions per call"; do
  grep -qxF "| $title | last_hit | misses | first key |" "$work/stdout" || fail "no table \"$title\""
done
for t in "${techniques[@]}"; do
  [ "$(grep -c "^| \`$t\` | [0-9.]* | [0-9.]* | [0-9.]* |$" "$work/stdout")" -ge 3 ] || fail "rows of $t"
done
# Every time ratio but the reference's own carries its interval; a tie is in italics, a
# disagreement of the layouts marked. (A run this short, over two layouts, may give an interval
# so wide that its ends print in exponent form, or beyond a float's range.)
ratio='_?[0-9.e+-]+ \([0-9.e+-]+–([0-9.e+-]+|inf)\)_?( \*)?'
for reference in _tcscmp kwsel; do
  table=$(grep -A$((${#techniques[@]} + 1)) "^| ns / \`$reference\`'s | last_hit | misses | first key |$" "$work/stdout")
  [ "$(grep -Ec "^\| \`[^\`]+\` \| $ratio \| $ratio \| $ratio \|$" <<<"$table")" = $((${#scanning[@]} - 1)) ] ||
    fail "ratios to $reference without their intervals: $table"
done
# The correction's family: every interval of the two tables of ratios, and per panel the fastest
# against each other technique ranked there (the techniques with a time in its column but those
# not ranked); a comparison of the fastest with a reference is one interval used twice, and
# counted twice, so that the size does not hang on which technique came out fastest.
intervals=$(sed -n 's/.*Bonferroni for the \([0-9]*\) intervals this output rests on.*/\1/p' "$work/stdout")
family=$("$python" - "$work/stdout" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
def table(title):
    rows = re.search(r"^\| %s \|.*\n\|[-:| ]+\|\n((?:\|.*\|\n)+)" % re.escape(title), text, re.M).group(1)
    return [[c.strip() for c in row.strip().strip("|").split("|")][1:] for row in rows.splitlines()]
cells = sum(len(re.findall(r"\(\S+–\S+\)", "|".join(sum(table(t), []))))
            for t in ("ns / `_tcscmp`'s", "ns / `kwsel`'s"))
timed = table("ns per call")
fastest = re.findall(r"^Fastest on .*$", text, re.M)
ranked = sum(sum(1 for row in timed if row[i]) - 1 - len(re.findall(r"`[^`]+`", line.split("Not ranked")[1].split(".")[0])
                                                          if "Not ranked" in line else [])
             for i, line in enumerate(fastest))
print(cells + ranked)
PY
)
[ -n "$intervals" ] && [ "$intervals" = "$family" ] || fail "correction for ${intervals:-no} intervals, the family is $family"
# ... and the intervals were computed at its level (the level stated is the comparisons' own).
level=$(awk -v m="$family" 'BEGIN { printf "%.4f", 100 * (1 - 0.05 / m) }')
grep -q " at $level% each (Bonferroni for the $family intervals" "$work/stdout" ||
  fail "the intervals not at the family's level $level%: $(grep -o ' at [0-9.]*% each (Bonferroni[^)]*)' "$work/stdout")"
# A fastest line per panel: one technique ahead of its runner-up, or the group that ties.
for panel in last_hit misses "first key"; do
  grep -Eq "^Fastest on $panel: (\`[^\`]+\` \([0-9.]+ ns\), ahead of the runner-up|a tie of )" "$work/stdout" ||
    fail "no fastest line of $panel"
done
# The quoted instructions are the ones counted (the table's row after its heading rows).
counted=$(awk '$1 == "kwsel_bench/scan/kwsel/misses" { printf "%.0f", $2 }' "$out/instructions.txt")
quoted=$(grep -A3 '^| instructions per call |' "$work/stdout" | awk -F' *\\| *' '$2 == "`kwsel`" { print $4 }')
[ -n "$counted" ] && [ "$quoted" = "$counted" ] || fail "kwsel on misses: quoted $quoted, counted $counted"
# Pinned to a CPU of this machine's own, by default.
cpu=$(sed -n 's/.*pinned to CPU \([0-9]*\) (other work took [0-9.]*% of its time during the run); \(g++\|clang++\) [0-9].*/\1/p' "$work/stdout")
[ -n "$cpu" ] && [[ "$allowed" == *" $cpu "* ]] || fail "no CPU of$allowed and compiler named"

# The layouts are named, and what the intervals are over.
grep -q "Median of 3 rounds in each of 2 layouts of \`kwsel_bench\` (\`tools/lib/layouts.py\`): the program as built and its relink with seed 1" "$work/stdout" ||
  fail "the layouts not named: $(head -1 "$work/stdout")"
grep -q "Student's over the 2 layouts' log ratios" "$work/stdout" || fail "the interval not said"

# Every round of every layout is kept, each run with its round and layout: the error bars and
# the pairs are drawn from them.
[ "$(grep -c '"run_type": "iteration"' "$out/suite.json")" = $((2 * 3 * benchmarks)) ] ||
  fail "suite.json does not hold 3 rounds of 2 layouts of each of $benchmarks benchmarks"
for round in 0 1 2; do
  [ "$(grep -c "\"round\": $round," "$out/suite.json")" = $((2 * benchmarks)) ] || fail "round $round"
done
for layout in 0 1; do
  [ "$(grep -c "\"layout\": $layout," "$out/suite.json")" = $((3 * benchmarks)) ] || fail "layout $layout"
done

# The chart: legend, unit, caption, instructions beside the times, error bars.
for text in "kwsel's walking forms" "the other techniques (peers)" "the compiled form: kwsel as a perfect hash" \
  "error bars: the middle half of the rounds (first to third quartile)" "pinned to CPU $cpu" \
  "median of 3 rounds in each of 2 layouts"; do
  grep -qF "$text" "$out/bench.svg" || fail "chart lacks \"$text\""
done
[ "$(grep -c '>ns per call<' "$out/bench.svg")" = 2 ] || fail "not every scan's axis says ns per call"
[ "$(grep -c '>ns per call, log scale<' "$out/bench.svg")" = 1 ] || fail "the key's axis is not a log scale"
[ "$(grep -Ec '> [0-9.]+ ns · [0-9]+ instr<' "$out/bench.svg")" = "$benchmarks" ] ||
  fail "not every bar has its ns and instructions beside it"

# Counting needs the standard library alone: with matplotlib hidden, --counts-only counts and
# prints the table of instructions, the figures of the full run's count.
mkdir -p "$work/hidden/matplotlib"
echo "raise ImportError('hidden by results_test.sh')" >"$work/hidden/matplotlib/__init__.py"
PYTHONPATH=$work/hidden "$python" "$source/tools/results.py" --build "$build" --out "$work/counts" \
  --counts-only >"$work/counts.md" 2>"$work/counts.err" ||
  fail "--counts-only without matplotlib ended with $?: $(cat "$work/counts.err")"
cmp -s "$work/counts/instructions.txt" "$out/instructions.txt" ||
  fail "--counts-only counted otherwise than the full run"
misses=$(awk -F' *\\| *' '$2 == "instructions per call" { for (i = 3; i < NF; i++) if ($i == "misses") c = i }
  c && $2 == "`kwsel`" { print $c }' "$work/counts.md")
[ -n "$counted" ] && [ "$misses" = "$counted" ] ||
  fail "--counts-only: kwsel on misses: printed $misses, counted $counted"
[ ! -e "$work/counts/bench.svg" ] && [ ! -e "$work/counts/suite.json" ] ||
  fail "--counts-only timed or drew"

# On the abbreviation key, which the techniques of whole words and the one of keywords that begin
# the key reject, the fastest is named among those that select a keyword there, and the others
# apart, each once.
"$python" "$source/tools/results.py" --build "$build" --out "$work/abbreviation" --min-time 0.001 \
  --layouts 1 --rounds 2 --filter '^match/[^/]+/abbreviation$' >"$work/abbreviation.md" 2>"$work/abbreviation.err" ||
  fail "--filter abbreviation ended with $?: $(cat "$work/abbreviation.err")"
mapfile -t rejecting < <("$bench" --list_techniques | awk -F'\t' '$2 ~ /^whole_word/ || $2 == "keyword_begins_key" { print $1 }')
[ "${#rejecting[@]}" -ge 3 ] || fail "kwsel_bench lists ${#rejecting[@]} techniques that take no abbreviation"
fastest=$(grep '^Fastest on abbreviation key: ' "$work/abbreviation.md") || fail "no fastest line: $(cat "$work/abbreviation.md")"
ranked=${fastest%% Not ranked*}
apart=${fastest#* Not ranked, as they select none of its keys: }
[ "$apart" != "$fastest" ] || fail "the techniques that reject the key not named apart: $fastest"
apart=${apart%%. Fewest instructions*}
for t in "${rejecting[@]}"; do
  grep -qF "\`$t\`" <<<"$ranked" && fail "$t ranked on a key it rejects: $fastest"
  [ "$(grep -oF "\`$t\`" <<<"$apart" | wc -l)" = 1 ] || fail "$t not named once apart: $fastest"
done

# --docs, from a copy of the scripts beside copies of the pages: the tables and the fastest lines
# go between docs/results.md's markers, the short table of kwsel's forms between the README's,
# each replacing what stood there, and the hand-written text around them stays as it was.
copy=$work/copy
mkdir -p "$copy/docs"
cp -r "$source/tools" "$copy/tools"
cp "$source/README.md" "$copy/README.md"
cp "$source/docs/results.md" "$copy/docs/results.md"
outside() {  # outside FILE MARKER: the file without what stands between the marker's two lines
  awk -v m="$2" 'index($0, "<!-- " m) == 1 { skip = 1; print; next }
    skip && index($0, "<!-- end of ") == 1 { skip = 0 } !skip' "$1"
}
docs_run() {  # docs_run NAME OPTION...: a short --docs run into $work/NAME.md and NAME.err
  "$python" "$copy/tools/results.py" --build "$build" --out "$work/$1-run" --min-time 0.001 --layouts 1 \
    --rounds 2 --filter '/(misses|miss)$' --docs "${@:2}" >"$work/$1.md" 2>"$work/$1.err"
}
# Without --allow-unfit the pages are written from a run the command calls fit only (a run this
# short on a shared machine seldom is; the decision itself, from given shares and spreads, is
# judgements_test.py's): refused, it says why, writes none and ends with status 4.
docs_run refused
status=$?
if [ "$status" = 4 ]; then
  grep -q -- "--docs writes no page from a" "$work/refused.err" || fail "--docs refused without saying why: $(cat "$work/refused.err")"
  cmp -s "$copy/README.md" "$source/README.md" && cmp -s "$copy/docs/results.md" "$source/docs/results.md" ||
    fail "--docs wrote a page from a run it refused"
  [ ! -e "$copy/docs/bench.svg" ] || fail "--docs copied the chart of a run it refused"
elif [ "$status" = 0 ]; then
  grep -q "^Unfit to tell" "$work/refused.md" && fail "--docs wrote the pages from a run it called unfit"
else
  fail "--docs ended with $status: $(cat "$work/refused.err")"
fi
# With --allow-unfit it writes them, and each page says so where the run was unfit.
docs_run docs --allow-unfit || fail "--docs --allow-unfit ended with $?: $(cat "$work/docs.err")"
[ "$(outside "$copy/docs/results.md" "the tables")" = "$(outside "$source/docs/results.md" "the tables")" ] ||
  fail "--docs changed docs/results.md outside its markers"
[ "$(outside "$copy/README.md" "kwsel's forms")" = "$(outside "$source/README.md" "kwsel's forms")" ] ||
  fail "--docs changed the README outside its markers"
between() {  # between FILE MARKER: what stands between the marker's two lines
  awk -v m="$2" 'index($0, "<!-- " m) == 1 { on = 1; next } on && index($0, "<!-- end of ") == 1 { on = 0 } on' "$1"
}
between "$copy/docs/results.md" "the tables" >"$work/tables"
grep -qxF "| ns per call | misses | miss key |" "$work/tables" || fail "docs/results.md: no ns table of the run: $(head -3 "$work/tables")"
grep -qxF "| instructions per call | misses | miss key |" "$work/tables" || fail "docs/results.md: no instructions table"
[ "$(grep -c '^- Fastest on ' "$work/tables")" = 2 ] || fail "docs/results.md: not a fastest line per column"
grep -q '^| ns per call | typical ' "$work/tables" && fail "docs/results.md kept the former tables"
between "$copy/README.md" "kwsel's forms" >"$work/summary"
grep -qxF "| ns / \`_tcscmp\`'s | misses | miss key |" "$work/summary" || fail "README: no short table: $(cat "$work/summary")"
grep -Eq "^\| \`_tcscmp\`, ns per call \| [0-9.]+ \| [0-9.]+ \|$" "$work/summary" || fail "README: no baseline row"
mapfile -t forms < <("$bench" --list_techniques | awk -F'\t' '$3 == "walking_form" || $3 == "compiled_form" { print $1 }')
mapfile -t peers < <("$bench" --list_techniques | awk -F'\t' '$3 == "peer" { print $1 }')
[ "${#forms[@]}" -ge 2 ] || fail "kwsel_bench lists ${#forms[@]} of kwsel's forms"
for t in "${forms[@]}"; do
  grep -Eq "^\| \`$t\` \| ($ratio)? \| $ratio \|$" "$work/summary" || fail "README: no row of $t: $(cat "$work/summary")"
done
for t in "${peers[@]}" _tcscmp; do
  grep -q "^| \`$t\` |" "$work/summary" && fail "README: a row of $t, which is none of kwsel's forms"
done
grep -Eq "^\| the fastest peer \| \`($(IFS='|'; echo "${peers[*]}"))\` $ratio \| \`[^\`]+\` $ratio \|$" "$work/summary" ||
  fail "README: no fastest peer row: $(cat "$work/summary")"
# The peer named on misses has the least median of the peers there (any of those that print alike).
named=$(awk -F' *\\| *' '$2 == "the fastest peer" { split($3, w, "`"); print w[2] }' "$work/summary")
least=$(awk -F' *\\| *' -v peers=" ${peers[*]} " '/^\| ns per call \|/ { on = 1; next } on && !/^\|/ { on = 0 }
  on { t = $2; gsub("`", "", t) } on && index(peers, " " t " ") && $3 != "" { v[t] = $3 + 0; if (min == "" || v[t] < min) min = v[t] }
  END { for (t in v) if (v[t] == min) print t }' "$work/tables")
grep -qxF "$named" <<<"$least" || fail "README: the fastest peer on misses is $named, not one of: $least"
cmp -s "$copy/docs/bench.svg" "$work/docs-run/bench.svg" || fail "--docs did not copy the chart"
note="Written by \`tools/results.py --docs --allow-unfit\` from a run the command called unfit to tell: "
for page in tables summary; do
  if grep -q "^Unfit to tell" "$work/docs.md"; then
    grep -qF "$note" "$work/$page" || fail "the $page of an unfit run written without saying so: $(head -3 "$work/$page")"
  else
    grep -qF "$note" "$work/$page" && fail "the $page of a fit run called unfit: $(head -3 "$work/$page")"
  fi
done
[ "$(sha256sum "$source"/docs/* "$source/README.md")" = "$docs_before" ] || fail "--docs of the copy changed the source's docs/"

# A CPU that is not the machine's is refused.
if "$python" "$source/tools/results.py" --build "$build" --cpu 100000 >/dev/null 2>"$work/err"; then
  fail "--cpu 100000 accepted"
fi
grep -q "CPU 100000 is not one of this machine's" "$work/err" || fail "--cpu 100000: $(cat "$work/err")"

finish ok
