#!/usr/bin/env bash
# The set generator: the same sets on every run (those the build compiled included), a real list
# and a user's keyword file taken as more sets, and a file that cannot be a set refused with the
# reason.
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

# A real list, named by its file: the lines that begin with "#" name its source and, like blank
# lines, are no keywords; a "#" further on is a keyword's. Its set comes after the generated ones
# and before the user's, and kwsel_ct's tests get its list.
printf '# A made-up list, its source named here\n\nselect\nsel#ect\n  # indented\nselected\n' \
  >"$work/fixture.txt"
"$python" "$generator" "$work/r" 10 --real "$work/fixture.txt" --user "$work/user.txt" ||
  fail "real list refused"
grep -qF 'L"select|" L"sel#ect|" L"selected"' "$work/r/fixture/keywords.h" ||
  fail "real list's keywords: $(grep -A2 keyword_list "$work/r/fixture/keywords.h")"
grep -qF 'constexpr char set_name[] = "fixture";' "$work/r/fixture/keywords.h" ||
  fail "real list not named by its file"
grep -qF 'constexpr bool set_generated = false;' "$work/r/fixture/keywords.h" ||
  fail "real list called generated"
grep -qF 'constexpr bool set_generated = true;' "$work/r/n10/keywords.h" ||
  fail "generated set called otherwise"
[ "$(tr '\n' ' ' <"$work/r/sets.inc" | cut -d' ' -f8-)" = \
  "SCALING_SET(scaling_set_n10) SCALING_SET(scaling_set_fixture) SCALING_SET(scaling_set_user) " ] ||
  fail "sets in the order: $(cat "$work/r/sets.inc")"
"$python" "$generator" --compiled-real-lists "$work/real.h" "$work/fixture.txt" ||
  fail "--compiled-real-lists ended with $?"
grep -qxF 'KWSEL_CT_TEST_LIST(ct_real_fixture, "select|sel#ect|selected")' "$work/real.h" ||
  fail "kwsel_ct's real list: $(cat "$work/real.h")"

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

# A real list is held to the same rules, its lines counted with the source note's; and named by
# a file NAME.txt whose NAME can name its set.
mkdir -p "$work/lists"
printf '# source\nstop\n\n# more of the source\nst\n' >"$work/lists/leading.txt"
"$python" "$generator" "$work/rl" --real "$work/lists/leading.txt" 2>"$work/rl.err" &&
  fail "a real list with a keyword unreachable taken"
grep -qF "leading.txt:5: 'st' is a leading part of the earlier 'stop'" "$work/rl.err" ||
  fail "real list's problem: $(cat "$work/rl.err")"
for name in user n10 my-list 9lives; do
  printf 'go\n' >"$work/lists/$name.txt"
  "$python" "$generator" "$work/rn" --real "$work/lists/$name.txt" 2>"$work/rn.err" &&
    fail "a real list named $name taken"
  grep -q "a real list is a file NAME.txt" "$work/rn.err" || fail "$name: $(cat "$work/rn.err")"
done

finish
