#!/usr/bin/env bash
# Runs the program once with standard input from /dev/null and compares everything it prints,
# byte for byte, with an expected file; only the millisecond figures are masked, as "#".
#
# usage: run_case.sh [--windows-text] EXPECTED COMMAND [ARG...]
#   --windows-text  the program writes in the Windows runtime's text mode, where each "\n" of
#                   the expected file is preceded by one more "\r".
#   COMMAND         the program, or an emulator and the program.
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
windows_text=0
if [ "${1:-}" = "--windows-text" ]; then
  windows_text=1
  shift
fi
expected=$1
shift

# To a file, not a pipe: an emulator's helper processes may keep a pipe open after the program.
"$@" </dev/null >"$work/raw" 2>"$work/stderr"
status=$?
if [ "$status" -ne 0 ]; then
  echo "exit status $status, expected 0" >&2
  cat "$work/stderr" >&2
  exit 1
fi

mask_figures "$work/raw" "$work/actual"
if [ "$windows_text" -eq 1 ]; then
  LC_ALL=C sed 's/\r$/\r\r/' "$expected" >"$work/expected"
else
  cp "$expected" "$work/expected"
fi

if ! cmp -s "$work/expected" "$work/actual"; then
  echo "output differs from $expected (cat -A, expected first):" >&2
  diff <(cat -A "$work/expected") <(cat -A "$work/actual") >&2
  exit 1
fi
