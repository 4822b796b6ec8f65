#!/usr/bin/env bash
# Checks in the built program that the measured forms are what they claim to be: the out-of-line
# forms are real calls reached from their workloads, their predicates are called through a
# pointer, the inline walker costs no call, and no optimizer clone stands in for a measured
# function.
#
# usage: check-calls.sh OBJDUMP PROGRAM
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
# shellcheck source=tests/lib/calls.sh
source "$(dirname "$0")/../lib/calls.sh"
disassemble "$1" "$2" || exit 1

# The instructions of the function whose demangled name begins with NAME followed by "(".
body() {
  awk -v name="$1(" '
    /^[0-9a-f]+ <.*>:$/ { inside = index($0, "<" name) > 0; next }
    inside && NF == 0 { inside = 0 }
    inside { print }
  ' "$listing"
}

check() {
  local what=$1
  shift
  if "$@"; then echo "ok   $what"; else fail "$what"; fi
}

has_function() { [ -n "$(body "$1")" ]; }
calls_function() { body "$1" | grep -qE "$call$address <$2\("; }
calls_indirectly() { body "$1" | grep -qE "$indirect_call"; }
calls_no_kwsel_form() { ! body "$1" | grep -qE "$call.*<kwsel(_fn|_n_fn|_a_fn)?\("; }
no_clones() { ! grep -qE '^[0-9a-f]+ <(kwsel|scan_|chr_eq|str_eq_n)[^>]*\.(constprop|isra|part|cold)' "$listing"; }

for workload in scan_kwsel scan_kwsel_fn scan_kwsel_n_fn scan_kwsel_a_fn scan_tcscmp; do
  check "$workload is a function of its own" has_function "$workload"
done
check "scan_kwsel_fn calls kwsel_fn" calls_function scan_kwsel_fn kwsel_fn
check "scan_kwsel_n_fn calls kwsel_n_fn" calls_function scan_kwsel_n_fn kwsel_n_fn
check "scan_kwsel_a_fn calls kwsel_a_fn" calls_function scan_kwsel_a_fn kwsel_a_fn
check "kwsel_fn calls its predicate through the pointer" calls_indirectly kwsel_fn
check "kwsel_n_fn calls its predicate through the pointer" calls_indirectly kwsel_n_fn
check "scan_kwsel expands the walker in place" calls_no_kwsel_form scan_kwsel
check "no optimizer clone of a measured function" no_clones

finish
