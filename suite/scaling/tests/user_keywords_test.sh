#!/usr/bin/env bash
# A user's keyword file is checked when CMake configures: every line that cannot be in a set is
# listed with its file and line, all of them and not only the first, and the configuration fails;
# a good file configures. Both the generator's --check and a small CMake project that calls the
# check as kwsel_scaling's CMakeLists.txt does.
#
# usage: user_keywords_test.sh CMAKE PYTHON SCALING_SETS_PY USER_KEYWORDS_CMAKE
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../../tests/lib/preamble.sh"
cmake=$1
python=$2
generator=$3
module=$4

# Six problems on lines 2, 4, 5, 7, 9 and 10, blank lines and good keywords between them.
bad=$work/keywords.txt
printf 'stop\nstop\n\nst\ncaf\xc3\xa9\ngo\na|b\nstopper\na=b\n~x\n' >"$bad"
expected="$bad:2: 'stop' repeats an earlier keyword
$bad:4: 'st' is a leading part of the earlier 'stop': the walker could never reach it
$bad:5: 'café': a keyword holds only printable ASCII characters, no blank and no '|'
$bad:7: 'a|b': a keyword holds only printable ASCII characters, no blank and no '|'
$bad:9: 'a=b': a keyword holds neither '=' nor '~', which triehash's input cannot quote
$bad:10: '~x': a keyword holds neither '=' nor '~', which triehash's input cannot quote"
good=$work/good.txt
printf 'stop\n\ngo\nstopper\n' >"$good"

"$python" "$generator" --check "$bad" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "--check of six problems: status $status"
[ "$(cat "$work/err")" = "$expected" ] || fail "--check listed: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "--check wrote on standard output: $(cat "$work/out")"
"$python" "$generator" --check "$good" >"$work/out" 2>&1 || fail "--check refused a good file: $(cat "$work/out")"
"$python" "$generator" --check "$work/none.txt" >"$work/out" 2>&1 && fail "--check took a missing file"
expect_line "$work/out" "^$work/none.txt: No such file or directory$" "--check of a missing file"

# configure FILE: configures a project that checks FILE as kwsel_scaling's build does.
mkdir -p "$work/probe"
cat >"$work/probe/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
include("$module")
kwsel_check_user_keywords(\${KWSEL_USER_KEYWORDS} "$python" "$generator")
CMAKE
configure() {
  rm -rf "$work/probe/build"
  "$cmake" -S "$work/probe" -B "$work/probe/build" -DKWSEL_USER_KEYWORDS="$1" >"$work/configure" 2>&1
}
configure "$bad" && fail "the configuration took a file with six problems"
while IFS= read -r line; do
  grep -qF -- "$line" "$work/configure" || fail "the configuration does not list: $line"
done <<<"$expected"
expect_line "$work/configure" "^$bad:2: " "the configuration, its first line as the generator wrote it"
expect_line "$work/configure" "KWSEL_USER_KEYWORDS: not a keyword set, for the reasons above" "the configuration's error"
configure "$good" || fail "the configuration refused a good file: $(cat "$work/configure")"
configure "$work/none.txt" && fail "the configuration took a missing file"
# CMake wraps an error's text at a blank (a long path goes to a line of its own), so the message
# is looked for in the output with its lines joined.
tr -s ' \n' '  ' <"$work/configure" | grep -qF "KWSEL_USER_KEYWORDS: no file $work/none.txt " ||
  fail "configure, no file: $(head -c 400 "$work/configure")"

finish
