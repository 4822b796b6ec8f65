#!/usr/bin/env bash
# The way from kwsel_scaling to the chart: the program lists its sets (the generated ones, then
# the real lists) and writes a median per benchmark with its counters, and the chart command
# prints the table with a slope per technique and draws the chart. Timings are not checked; the
# slopes, the chart's labels and the fastest at each size are, on reports made up for it.
#
# usage: pipeline_test.sh PYTHON KWSEL_SCALING SCALING_CHART_PY COUNT...
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../../tests/lib/preamble.sh"
python=$1
program=$2
chart=$3
shift 3
# shellcheck source=/dev/null
source "$(dirname "$0")/../../tests/technique_list.sh"

"$program" --list_sets >"$work/sets.txt" || fail "--list_sets ended with $?"
[ "$(cut -d' ' -f1 "$work/sets.txt" | head -n $#)" = "$(printf '%s\n' "$@")" ] ||
  fail "sets listed: $(cat "$work/sets.txt")"
for real in c_cpp git sql; do
  tail -n +$(($# + 1)) "$work/sets.txt" | grep -q "^$real " ||
    fail "no real list $real after the generated sets"
done
set_count=$(wc -l <"$work/sets.txt")
# The table's head: a generated set's count, a real list's name and count.
heads=$(awk '{ printf "%s | ", $1 ~ /^[0-9]+$/ ? $1 : $1 " (" $2 ")" }' "$work/sets.txt")

check_technique_list "$program" "$work"

# One pass over a set's stream in either case: the same keys, so the folding form sums the same
# selections over both streams and gperf, which tells case apart, does not.
pass_sum() { "$program" --pass "$@" | cut -d' ' -f1; }
[ "$(pass_sum kwsel_ct_fold "$1")" = "$(pass_sum kwsel_ct_fold "$1" any_case)" ] ||
  fail "kwsel_ct_fold's pass over the set $1 in either case sums otherwise"
[ "$(pass_sum gperf "$1")" != "$(pass_sum gperf "$1" any_case)" ] ||
  fail "gperf's pass over the set $1 in either case sums as over its stream"
"$program" --pass gperf "$1" other_case >/dev/null 2>&1 && fail "--pass took other_case"
# Three passes in a row sum three times one pass's selections over three times its keys.
read -r one_sum one_keys <<<"$("$program" --pass kwsel_ct "$1")"
[ "$("$program" --passes 3 kwsel_ct "$1")" = "$((3 * one_sum)) $((3 * one_keys))" ] ||
  fail "--passes 3 kwsel_ct $1: $("$program" --passes 3 kwsel_ct "$1"), one pass: $one_sum $one_keys"
"$program" --passes 0 kwsel_ct "$1" >/dev/null 2>&1 && fail "--passes took 0"

"$program" '--benchmark_filter=^scaling/(_tcscmp|gperf)/' --benchmark_min_time=0.001 \
  --benchmark_repetitions=2 --benchmark_out="$work/scaling.json" --benchmark_out_format=json \
  >/dev/null || fail "kwsel_scaling ended with $?"
for t in _tcscmp gperf; do
  for name in $(cut -d' ' -f1 "$work/sets.txt"); do
    grep -q "\"name\": \"scaling/$t/${name}_median\"" "$work/scaling.json" ||
      fail "no median of scaling/$t/$name"
  done
done
check_techniques_context "$work/scaling.json" "$work"

# Each median carries its set's counts, as --list_sets gives them: the chart divides by them.
"$python" - "$work/scaling.json" "$work/sets.txt" <<'PYTHON' || fail "counters of the medians"
import json, sys
sets = {name: (int(keywords), int(keys)) for name, keywords, keys in
        (line.split() for line in open(sys.argv[2]))}
medians = [b for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"]
wrong = [b["name"] for b in medians
         if (b["keywords"], b["keys"]) != sets[b["run_name"].split("/")[2]]]
sys.exit("counters differ from --list_sets: %s" % wrong if wrong or not medians else 0)
PYTHON

"$python" "$chart" "$work/scaling.json" "$work/scaling.png" >"$work/table.md" || fail "chart ended with $?"
[ -s "$work/scaling.png" ] || fail "no chart"
[ "$(head -n 1 "$work/table.md")" = "| ns per match | ${heads}slope |" ] ||
  fail "table head: $(head -n 1 "$work/table.md")"
for t in _tcscmp gperf; do
  # A figure per set and a slope, which for a flat technique may come out below 0 in so short a run.
  grep -qE "^\| \`$t\` \|( [0-9.]+ \|){$set_count} -?[0-9.]+ \|$" "$work/table.md" ||
    fail "no row of $t"
done

# A made-up report: one technique whose pass grows as the count, one that grows as its square
# root, each set's median and the aggregates that spread the counters beside it, and a real list
# and a user's set off both lines. The slopes come from the generated sets alone; the real list,
# though smaller than every generated set, comes after them, and the user's last.
"$python" - "$work/made_up.json" <<'PYTHON' || fail "no made-up report"
import json, sys
benchmarks = []
for technique, power, sets in (
        ("linear", 1.0, ("10", "100", "1000", "c_cpp", "user")),
        ("root", 0.5, ("10", "100", "1000", "c_cpp", "user")), ("short", 1.0, ("10", "100"))):
    for name, count in (("user", 50), ("c_cpp", 5), ("10", 10), ("100", 100), ("1000", 1000)):
        if name not in sets:
            continue
        ns = 2000 * 3.0 * count ** power * (7 if name in ("c_cpp", "user") else 1)
        for aggregate, scale in (("mean", 1), ("median", 1), ("stddev", 0), ("cv", 0)):
            benchmarks.append({"name": "scaling/%s/%s_%s" % (technique, name, aggregate),
                               "run_name": "scaling/%s/%s" % (technique, name),
                               "run_type": "aggregate", "aggregate_name": aggregate,
                               "repetitions": 5, "real_time": ns * scale / 1000.0,
                               "time_unit": "us", "keys": 2000 * scale,
                               "keywords": count * scale})
json.dump({"context": {}, "benchmarks": benchmarks}, open(sys.argv[1], "w"))
PYTHON
"$python" "$chart" "$work/made_up.json" "$work/made_up.svg" >"$work/made_up.md" || fail "chart ended with $?"
expected='| ns per match | 10 | 100 | 1000 | c_cpp (5) | user (50) | slope |
|---|---:|---:|---:|---:|---:|---:|
| `linear` | 30.0 | 300.0 | 3000.0 | 105.0 | 1050.0 | 1.00 |
| `root` | 9.5 | 30.0 | 94.9 | 47.0 | 148.5 | 0.50 |
| `short` | 30.0 | 300.0 |  |  |  | 1.00 |'
[ "$(cat "$work/made_up.md")" = "$expected" ] || fail "made-up table: $(cat "$work/made_up.md")"
# The chart labels the real list and the user's set, says where a line stops, and what its style
# means.
for text in "c_cpp: a real list, 5 keywords (open markers)" \
  "user: your set, 50 keywords (open markers)" "short stops at 100 keywords:"; do
  grep -qF ">$text" "$work/made_up.svg" || fail "made-up chart lacks \"$text\""
done

# Made-up rounds with known answers for the fastest at each size: switch beats kwsel_ct at 10,
# ties gperf at 100 and loses to it at 1000 and on a real list of 470 keywords, whose row comes
# last, headed by its name; kwsel_ct, then kwsel alone, has kwsel's semantics (kwsel_ct_unique, of
# unique abbreviations, is not among them).
"$python" - "$work/rounds.json" <<'PYTHON' || fail "no made-up rounds"
import json, sys
ns = {"gperf": {"10": 8, "100": 8, "1000": 8, "sql": 6},
      "switch": {"10": 4, "100": 8, "1000": 16, "sql": 12},
      "kwsel": {"10": 20, "100": 200, "1000": 2000}, "kwsel_ct": {"10": 5},
      "kwsel_ct_unique": {"10": 6}}
benchmarks = []
for r in range(8):
    load = 1 + 0.05 * (r % 3)  # the round's load, shared by every technique in it
    for i, (technique, sets) in enumerate(ns.items()):
        for name, t in sets.items():
            own = 1 + 0.002 * ((r * 7 + i * 3) % 5 - 2)
            benchmarks.append({"name": "scaling/%s/%s" % (technique, name),
                               "run_name": "scaling/%s/%s" % (technique, name),
                               "run_type": "iteration", "round": r, "sample": 0,
                               "repetitions": 8, "real_time": 2000 * t * load * own,
                               "time_unit": "ns", "keys": 2000,
                               "keywords": 470 if name == "sql" else int(name)})
# The semantics and families, as kwsel_scaling writes its technique list into the context.
techniques = ("gperf:whole_word:peer,switch:whole_word:peer,kwsel:leading_part:walking_form,"
              "kwsel_ct:leading_part:compiled_form,"
              "kwsel_ct_unique:unique_abbreviation:compiled_form")
json.dump({"context": {"cpu": 3, "others_share": 0.0, "techniques": techniques},
           "benchmarks": benchmarks},
          open(sys.argv[1], "w"))
PYTHON
"$chart" "$work/rounds.json" "$work/rounds.svg" >"$work/rounds.md" || fail "chart of rounds ended with $?"
for text in "what a key selects" "solid: the whole word" "dashed: a leading part of a keyword (kwsel's)" \
  "dash-dot: a unique abbreviation (else ambiguous)" "kwsel_ct stops at 10 keywords:" \
  "colour: the family"; do
  grep -qF ">$text" "$work/rounds.svg" || fail "chart of rounds lacks \"$text\""
done
for row in '^\| 10 \| `switch` 4\.[0-9] ns: 0\.8[0-9] \([0-9.]+–[0-9.]+\) of `kwsel_ct`.s \| `kwsel_ct` 5\.[0-9] ns: 0\.2[0-9] \(' \
  '^\| 100 \| tie: `(gperf|switch)` 8\.[0-9], `(gperf|switch)` 8\.[0-9] ns \| `kwsel` 20[0-9]\.[0-9] ns, alone \|$' \
  '^\| 1000 \| `gperf` 8\.[0-9] ns: 0\.5[0-9] \([0-9.]+–[0-9.]+\) of `switch`.s \| `kwsel` 2[0-9.]+ ns, alone \|$' \
  '^\| sql \(470\) \| `gperf` 6\.[0-9] ns: 0\.5[0-9] \([0-9.]+–[0-9.]+\) of `switch`.s \|  \|$'; do
  grep -Eq "$row" "$work/rounds.md" || fail "fastest table: no row matching $row in: $(cat "$work/rounds.md")"
done
grep -q 'Bonferroni for the table.s 10 intervals' "$work/rounds.md" || fail "fastest table: correction"
if grep -q '^Unfit to tell' "$work/rounds.md"; then fail "calm made-up rounds called unfit"; fi

finish
