# shellcheck shell=bash
# The common start of every test script, sourced before anything else:
#   source "$(dirname "$0")/../lib/preamble.sh"   (the path from the script's own folder)
# Unset variables are errors, a failing command is not: a script goes on, reports every failure
# it finds with `fail` and ends with `finish`. $work is a folder of the script's own, removed when
# it ends.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fail WHAT...: one failure, said on standard error and counted.
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

# expect_line FILE REGEX WHAT: FILE has a line matching REGEX.
expect_line() {
  grep -Eq -- "$2" "$1" || fail "$3: no line matching '$2' in: $(head -c 400 "$1")"
}

# finish [WORD]: ends the script, with status 1 if anything failed, else 0 (saying WORD, if any).
finish() {
  [ "$failures" -eq 0 ] || exit 1
  [ "$#" -eq 0 ] || echo "$*"
  exit 0
}

# mask_figures FROM TO: copies the program's output FROM to TO with every millisecond figure
# replaced by "#", the one part of the output that differs between runs.
mask_figures() {
  env LC_ALL=C sed -E 's/= -?[0-9]+\.[0-9]{6} ms/= # ms/g' "$1" >"$2"
}
