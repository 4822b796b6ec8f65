#!/usr/bin/env bash
# A report that cannot be written is a failure on every build: the program says so in one line on
# standard error, naming itself and the reason, and ends with status 1 without waiting for a key.
#
# usage: lost_output.sh PROGRAM_NAME COMMAND [ARG...]
#   COMMAND  the program, or an emulator and the program.
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
name=$1
shift

# To files, not pipes: an emulator's helper processes may keep a pipe open after the program. The
# wine wrapper would copy the output through a file of its own; it hands over /dev/full instead.
KWSEL_WINE_DIRECT_OUTPUT=1 "$@" -repeat 1 -loops 10 </dev/null >/dev/full 2>"$work/err"
status=$?
# The Windows runtime ends the line with CR LF; an emulator may add lines of its own before it.
tr -d '\r' <"$work/err" | grep -E "^$name: cannot write standard output: " >"$work/line"
if [ "$status" -ne 1 ]; then
  echo "exit status $status, expected 1" >&2
  cat "$work/err" >&2
  exit 1
fi
if [ "$(wc -l <"$work/line")" -ne 1 ] || ! grep -q "No space left on device" "$work/line"; then
  echo "expected one line \"$name: cannot write standard output: No space left on device\"," \
    "standard error holds:" >&2
  cat "$work/err" >&2
  exit 1
fi
