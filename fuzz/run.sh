#!/usr/bin/env bash
# Runs one fuzz target for a fixed number of inputs from a fixed seed, starting from the seed
# corpus in the repository; new inputs go to a work folder in the build tree, never into the
# repository. Any finding (a sanitizer report, a disagreement, a leak, a timeout) fails.
#
# usage: run.sh TARGET SEED_CORPUS WORK_DIR RUNS
set -u
target=$1 seeds=$2 work=$3 runs=$4
# A fresh work folder every time, so the same seed gives the same run.
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
"$target" -seed=1 -runs="$runs" -timeout=10 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$work/corpus" "$seeds" 2>"$work/log"
status=$?
# libFuzzer's last lines: the executions done and the corpus reached.
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/log"
if [ "$status" -ne 0 ]; then
  tail -40 "$work/log" >&2
  echo "fuzz target $(basename "$target") failed with status $status; the input is in $work/findings" >&2
  exit 1
fi
