#!/usr/bin/env bash
# The set generator: the same sets on every run (those the build compiled included), a user's
# keyword file taken as one more set, and a file that cannot be a set refused with the reason.
#
# usage: generator_test.sh PYTHON SCALING_SETS_PY BUILT_SETS_DIR COUNT...
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../../tests/lib/preamble.sh"
python=$1
generator=$2
built=$3
shift 3

"$python" "$generator" "$work/a" "$@" || fail "generator ended with $?"
"$python" "$generator" "$work/b" "$@" || fail "generator ended with $?"
diff -r "$work/a" "$work/b" >/dev/null || fail "two runs wrote different sets"
for count in "$@"; do
  for file in keywords.h keywords.gperf keywords.re keywords_switch.cpp; do
    cmp -s "$work/a/n$count/$file" "$built/n$count/$file" || fail "n$count/$file differs from the build's"
  done
done

# A user's file: blank lines skipped, a keyword may extend an earlier one, any printable ASCII.
printf 'stop\n\n  go  \nstopper\nx-ray\nq"uote\\\n' >"$work/user.txt"
"$python" "$generator" "$work/u" 10 --user "$work/user.txt" || fail "user file refused"
grep -qF 'L"stop|" L"go|" L"stopper|" L"x-ray|" L"q\"uote\\"' "$work/u/user/keywords.h" ||
  fail "user keywords not listed in order"
grep -qF 'constexpr char set_name[] = "user";' "$work/u/user/keywords.h" || fail "user set not named"
[ "$(tail -n 1 "$work/u/sets.inc")" = "SCALING_SET(scaling_set_user)" ] || fail "user set not last"
grep -qF '"stopper", 2' "$work/u/user/keywords.gperf" || fail "gperf entry of stopper"
grep -qF '"q\"uote\\" "\x00" { return 4; }' "$work/u/user/keywords.re" || fail "re2c rule of q\"uote\\"
grep -qF "if (key[1] == L'\"' && key[2] == L'u' && key[3] == L'o' && key[4] == L't' && key[5] == L'e' && key[6] == L'\\\\') {" \
  "$work/u/user/keywords_switch.cpp" || fail "switch arm of q\"uote\\"

# Files that cannot be a set: status 1 and the reason.
refused() {
  local name=$1 text=$2 reason=$3
  printf '%b' "$text" >"$work/$name.txt"
  "$python" "$generator" "$work/$name" --user "$work/$name.txt" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status"
  grep -q "$reason" "$work/$name.err" || fail "$name: no \"$reason\" in: $(cat "$work/$name.err")"
}
refused leading 'stop\nst\n' 'leading part of the earlier'
refused repeat 'go\nstop\ngo\n' 'repeats an earlier keyword'
refused separator 'a|b\n' 'printable ASCII'
refused wide 'caf\xc3\xa9\n' 'printable ASCII'
refused inner_blank 'two words\n' 'printable ASCII'
refused empty '\n\n' 'no keywords'
refused long_keyword "$(printf 'k%.0s' {1..65})\\n" 'longer than the 64 characters'
refused many_parts "$("$python" -c 'print("\\n".join("k%05d" % i + "z" * 9 for i in range(4000)))')\\n" \
  'more than the 32768 parts'

finish
