#!/usr/bin/env bash
# Checks in kwsel_scaling that every set's timed passes are what they claim: one function per
# technique and set, no optimizer clone, the out-of-line forms reached through real calls, and the
# inline walker expanded in its pass.
#
# usage: calls_test.sh OBJDUMP KWSEL_SCALING SET_COUNT
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../../tests/lib/preamble.sh"
# shellcheck source=tests/lib/calls.sh
source "$(dirname "$0")/../../../tests/lib/calls.sh"
disassemble "$1" "$2" || exit 1
set_count=$3

# The bodies of the timed passes of one technique, one per set, each ended by a line "@@".
passes() {
  # Both objdumps name them timed_pass<&(int X<(anonymous namespace)::set>(wchar_t const*))>(.
  awk -v name="timed_pass<&(int $1<(anonymous namespace)::set>(" '
    /^[0-9a-f]+ <.*>:$/ {
      if (inside) print "@@"
      inside = index($0, name) > 0
      next
    }
    inside && NF == 0 { print "@@"; inside = 0 }
    inside { print }
  ' "$listing"
}

# Every pass of the technique calls the function (or, with "!", calls no kwsel form).
each_pass() {
  local technique=$1 pattern=$2 negate=${3:-}
  local count
  count=$(passes "$technique" | grep -c '^@@$')
  [ "$count" -eq "$set_count" ] || fail "$count timed passes of $technique, not $set_count"
  passes "$technique" | awk -v pattern="$pattern" -v negate="$negate" '
    $0 == "@@" { n++; if ((seen > 0) == (negate == "")) ok++; seen = 0; next }
    $0 ~ pattern { seen++ }
    END { exit !(n > 0 && ok == n) }
  ' || fail "a timed pass of $technique: ${negate:+no }$pattern"
}

each_pass kwsel_fn_index "$call$address <kwsel_fn\("
each_pass kwsel_n_fn_index "$call$address <kwsel_n_fn\("
each_pass kwsel_a_fn_index "$call$address <kwsel_a_fn\("
each_pass kwsel_index "$call.*<kwsel(_fn|_n_fn|_a_fn)?\(" not
each_pass tcscmp_index "$call.*<wcscmp"
# Link-time optimization renames the passes (".lto_priv.N": each set's are local to it) and moves
# the hash map's throwing paths aside (".cold"); a clone made for constant arguments would be a
# pass that no longer reads its keys.
if grep -qE '^[0-9a-f]+ <.*timed_pass<[^>]*>[^>]*\.(constprop|isra|part)' "$listing"; then
  fail "an optimizer clone of a timed pass"
fi

finish
