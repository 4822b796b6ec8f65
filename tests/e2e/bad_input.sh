#!/usr/bin/env bash
# Hostile command lines: each must give the designed output and status 0, never a crash or a
# hang; a report that cannot be written ends with status 1 and says so. Figures are masked as in
# run_case.sh.
set -u
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

rows5='  kwsel_fn = # ms\r\n   _tcscmp = # ms\r\n     kwsel = # ms\r\nkwsel_n_fn = # ms\r\nkwsel_a_fn = # ms\r\n\r\n'

# check NAME EXPECTED STATUS: the run whose output is in $work/raw ended with STATUS 0 and printed
# EXPECTED (a printf format), figures masked.
check() {
  local name=$1 expected=$2 status=$3
  mask_figures "$work/raw" "$work/actual"
  printf "$expected" >"$work/expected"
  if [ "$status" -ne 0 ] || ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $name: status $status" >&2
    diff <(cat -A "$work/expected") <(cat -A "$work/actual") | head -20 >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# expect NAME EXPECTED ARG...: runs the program with stdin from /dev/null and checks it.
expect() {
  local name=$1 expected=$2
  shift 2
  timeout 60 "$prog" "$@" </dev/null >"$work/raw" 2>"$work/err"
  check "$name" "$expected" $?
}

# lost NAME STATUS [MESSAGE_FILE]: a run whose report could not be written ended with status 1
# and, where its standard error was open, said so in one line naming the program and the reason.
lost() {
  local name=$1 status=$2 message=${3:-}
  local program
  program=$(basename "$prog")
  if [ "$status" -ne 1 ]; then
    echo "FAIL $name: status $status, expected 1" >&2
    failures=$((failures + 1))
  elif [ -n "$message" ] && ! grep -qxE "$program: cannot write standard output: .+" "$message"; then
    echo "FAIL $name: standard error holds:" >&2
    cat "$message" >&2
    failures=$((failures + 1))
  elif [ -n "$message" ] && [ "$(wc -l <"$message")" -ne 1 ]; then
    echo "FAIL $name: more than one line on standard error" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

header() { printf '\\r\\n\\r\\n%s loops repeat %s times\\r\\n' "$1" "$2"; }

expect "empty arguments" "$(header 2 1)  kwsel_fn = # ms\r\n\r\n<key> " \
  "" "" -repeat 1 "" -loops 2 "" -loop1 ""
expect "lone dashes" "$(header 10000 0)<key> " - - -repeat 0 -

for locale in C.UTF-8 C; do
  export LC_ALL=$locale
  expect "undecodable bytes beside option words ($locale)" "$(header 12 0)<key> " \
    $'\xff\xfe' -loops 12 $'-\xff' $'-\xc3' -repeat 0 $'\xe2\x82'
  expect "undecodable bytes in values ($locale)" "$(header 7 0)<key> " \
    -loops $'7\xff' -repeat $'\xff1'
  expect "undecodable byte inside an option word ($locale)" "$(header 10000 1)$rows5<key> " \
    $'-lo\xffops' 5 -repeat 1 -loops 10000
  unset LC_ALL
done
LC_ALL=C.UTF-8 expect "decodable non-ASCII values" "$(header 5 0)<key> " -loops 5 é € -repeat 0

# The longest argument Linux passes: 128 KiB with its NUL.
longest_digits=$(head -c 131071 /dev/zero | tr '\0' '9')
longest_word=-$(head -c 131070 /dev/zero | tr '\0' 'a')
expect "longest argument as a value" "$(header 2147483647 0)<key> " -loops "$longest_digits" -repeat 0
expect "longest argument as an option word" "$(header 3 1)$rows5<key> " \
  "$longest_word" -loops 3 -repeat 1 "$longest_word" 1 2

# The longest argument once more, made of bytes no locale decodes and of two-byte characters.
longest_bad=-$(head -c 131070 /dev/zero | tr '\0' '\377')
longest_wide=$(for ((n = 0; n < 65535; n++)); do printf '\303\251'; done)
LC_ALL=C.UTF-8 expect "longest argument of undecodable bytes" "$(header 4 0)<key> " \
  "$longest_bad" -loops 4 "$longest_bad" -repeat 0 "$longest_wide"

# As many of the longest arguments as the system takes at once, beside the option words.
arg_max=$(getconf ARG_MAX)
env_size=$(env | wc -c)
fill=()
for ((n = 0; n < (arg_max - env_size - 131072) / 131072 && n < 64; n++)); do
  fill+=("$longest_digits")
done
expect "the longest arguments filling the command line (${#fill[@]})" "$(header 6 0)<key> " \
  "${fill[@]}" -loops 6 -repeat 0

# A hundred thousand arguments, every one an option word that dispatches.
many=()
for ((n = 0; n < 50000; n++)); do many+=(-sub 1); done
expect "a hundred thousand arguments" "$(header 2 1)$rows5<key> " -loops 2 -repeat 1 "${many[@]}"

# A hundred thousand values after one option word: all are consumed, the first is kept.
values=()
for ((n = 0; n < 100000; n++)); do values+=("$n"); done
expect "a hundred thousand values" "$(header 0 0)<key> " -loops "${values[@]}" -repeat 0
empties=()
for ((n = 0; n < 100000; n++)); do empties+=(""); done
expect "a hundred thousand empty arguments" "$(header 0 0)<key> " -loops "${empties[@]}" -repeat 0

# A locale that does not exist: the program keeps the C locale's decoding. (The shell itself
# complains about the setting; only the program's behaviour matters here.)
{ export LC_ALL=xx_XX.no-such-locale; } 2>/dev/null
expect "unknown locale" "$(header 9 0)<key> " -loops 9 $'-\xc3\xa9' -repeat 0
{ unset LC_ALL; } 2>/dev/null

expect "numbers of any size" "$(header 2147483647 -2147483648)<key> " \
  -loops 99999999999999999999999999999999999999 -repeat " -99999999999999999999999999999"

# Standard input closed: the program still ends. Standard output that cannot be written: the
# program says so and fails, without waiting for a key (the input after it stays unread).
timeout 60 "$prog" -repeat 0 <&- >"$work/raw"
check "stdin closed" "$(header 10000 0)<key> " $?
printf 'xy' >"$work/keys"
{
  timeout 60 "$prog" -repeat 1 -loops 10 >/dev/full 2>"$work/err"
  echo $? >"$work/status"
  cat >"$work/unread"
} <"$work/keys"
lost "stdout on /dev/full" "$(cat "$work/status")" "$work/err"
if [ "$(cat "$work/unread")" != xy ]; then
  echo "FAIL stdout on /dev/full: a key was read; left unread: $(cat "$work/unread")" >&2
  failures=$((failures + 1))
fi
grep -q "No space left on device" "$work/err" || {
  echo "FAIL stdout on /dev/full: the reason is not the full device: $(cat "$work/err")" >&2
  failures=$((failures + 1))
}

# No arguments at all, not even the program path (Linux since 5.18 hands over one empty string).
timeout 60 perl -e 'exec {$ARGV[0]} () or exit 126' "$prog" </dev/null >"$work/raw" 2>"$work/err"
check "empty argument vector" "$(header 10000 5)$rows5$rows5$rows5$rows5$rows5<key> " $?

# Standard output closed, standard error too, or nothing to read and nowhere to write.
timeout 60 "$prog" -repeat 1 -loops 10 </dev/null >&- 2>"$work/err"
lost "stdout closed" $? "$work/err"
timeout 60 "$prog" -repeat 1 -loops 10 </dev/null >&- 2>&-
lost "stdout and stderr closed" $?
timeout 60 "$prog" -repeat 1 -loops 10 <&- >/dev/full 2>"$work/err"
lost "stdin closed, stdout on /dev/full" $? "$work/err"
# A report far larger than any buffer fails while the rounds are still running.
timeout 60 "$prog" -repeat 100000 -loops 0 </dev/null >/dev/full 2>"$work/err"
lost "a long report on /dev/full" $? "$work/err"

[ "$failures" -eq 0 ]
