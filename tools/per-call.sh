#!/usr/bin/env bash
# Runs the benchmark and prints, per row, the median time of one workload call in nanoseconds
# (milliseconds divided by loops) over the rounds, with the smallest and largest.
#
# usage: per-call.sh PROGRAM LOOPS ROUNDS [ARG...]
#   e.g. tools/per-call.sh build/linux-x64/kwsel64 100000 7 -add 1 2 -sub 7
set -euo pipefail
usage() {
  sed -n 's/^# \{0,1\}//; /^usage:/,/^  e\.g\./p' "$0" >&2
  exit 2
}
[ "$#" -ge 3 ] || usage
program=$1 loops=$2 rounds=$3
shift 3
if [ -d "$program" ] || [ ! -x "$program" ]; then
  echo "per-call.sh: cannot run $program: not an executable file (build it first?)" >&2
  exit 2
fi
for n in "$loops" "$rounds"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || {
    echo "per-call.sh: LOOPS and ROUNDS must be positive whole numbers, not \"$n\"" >&2
    exit 2
  }
done
out="${TMPDIR:-/tmp}/per-call.$$"
trap 'rm -f "$out"' EXIT
if ! "$program" -loops "$loops" -repeat "$rounds" "$@" </dev/null | tr -d '\r' |
  awk '/ = .* ms$/ { print $1, $3 }' >"$out"; then
  echo "per-call.sh: $program failed" >&2
  exit 1
fi
if [ ! -s "$out" ]; then
  echo "per-call.sh: $program printed no \"ROW = N ms\" lines: is it kwsel64 or kwsel32?" >&2
  exit 1
fi
printf '%-11s %12s %12s %12s\n' row "median ns" "min ns" "max ns"
# The rows the program printed, in the order it printed them: whatever build it is, its own.
mapfile -t rows < <(awk '!seen[$1]++ { print $1 }' "$out")
for row in "${rows[@]}"; do
  mapfile -t ms < <(awk -v r="$row" '$1 == r { print $2 }' "$out" | sort -g)
  awk -v lo="${ms[0]}" -v mid="${ms[$(((${#ms[@]} - 1) / 2))]}" -v hi="${ms[-1]}" -v n="$loops" \
    -v r="$row" 'BEGIN { printf "%-11s %12.1f %12.1f %12.1f\n", r, mid * 1e6 / n, lo * 1e6 / n, hi * 1e6 / n }'
done
