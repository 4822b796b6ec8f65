#!/usr/bin/env bash
# Runs the program under valgrind's memcheck on typical command lines: every form timed, values
# read, undecodable bytes decoded. Any memory error, or memory lost, fails.
#
# usage: memcheck.sh VALGRIND PROGRAM
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
valgrind=$1
prog=$2

run() {
  local name=$1
  shift
  "$valgrind" --tool=memcheck --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --track-fds=no --quiet \
    "$prog" "$@" </dev/null >"$work/out" 2>"$work/report"
  local status=$?
  if [ "$status" -ne 0 ] || ! grep -q "loops repeat" "$work/out"; then
    fail "$name: status $status"
    cat "$work/report" >&2
  else
    echo "ok   $name"
  fi
}

run "typical run" -loops 1000 -repeat 2 -loop3 -add 1 2 -sub 7
run "every form" -loops 200 -repeat 1 -add 1 2 3 4 5 6 -sub 7 -ad -addx 1 - 3 "" abc
LC_ALL=C.UTF-8 run "undecodable bytes" -loops 50 $'-\xffadd' $'\xe2\x82' é -repeat 1 -loop4
run "no arguments but the key wait" -repeat 0

finish
