#!/usr/bin/env bash
# Runs the benchmark and prints, per row, the median time of one workload call in nanoseconds
# (milliseconds divided by loops) over the rounds, with the smallest and largest.
#
# usage: per-call.sh PROGRAM LOOPS ROUNDS [ARG...]
#   e.g. tools/per-call.sh build/linux-x64/kwsel64 100000 7 -add 1 2 -sub 7
set -euo pipefail
program=$1 loops=$2 rounds=$3
shift 3
"$program" -loops "$loops" -repeat "$rounds" "$@" </dev/null | tr -d '\r' |
  awk '/ = .* ms$/ { print $1, $3 }' >"${TMPDIR:-/tmp}/per-call.$$"
printf '%-11s %12s %12s %12s\n' row "median ns" "min ns" "max ns"
for row in kwsel_fn _tcscmp kwsel kwsel_n_fn kwsel_a_fn; do
  mapfile -t ms < <(awk -v r="$row" '$1 == r { print $2 }' "${TMPDIR:-/tmp}/per-call.$$" | sort -g)
  [ "${#ms[@]}" -gt 0 ] || continue
  awk -v lo="${ms[0]}" -v mid="${ms[$(((${#ms[@]} - 1) / 2))]}" -v hi="${ms[-1]}" -v n="$loops" \
    -v r="$row" 'BEGIN { printf "%-11s %12.1f %12.1f %12.1f\n", r, mid * 1e6 / n, lo * 1e6 / n, hi * 1e6 / n }'
done
rm -f "${TMPDIR:-/tmp}/per-call.$$"
