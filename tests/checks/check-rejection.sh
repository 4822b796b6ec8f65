#!/usr/bin/env bash
# A source that must not compile, refused with the facility's own message first:
#   check-rejection.sh MESSAGE ALSO COMPILER ARG...
# COMPILER ARG... must fail; its first error line must match the extended regular expression
# MESSAGE (so no error from inside the machinery comes before the message), and, unless ALSO is
# empty, some line of its output must match ALSO (what the message cannot hold, an index say).
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
message=$1
also=$2
shift 2
output=$work/output
if "$@" >"$output" 2>&1; then
  fail "compiled, but must not"
fi
first=$(grep -m1 'error: ' "$output")
[[ -n "$first" ]] || fail "no error line in: $(head -c 400 "$output")"
grep -Eq -- "$message" <<<"$first" || fail "first error is not '$message': $first"
[[ -z "$also" ]] || expect_line "$output" "$also" "refusal"
[[ "$failures" -eq 0 ]] || cat "$output"
finish
