#!/usr/bin/env bash
# Hostile command lines, one case a run: each must give the designed output and status 0, never a
# crash or a hang; a report that cannot be written ends with status 1 and says so. Figures are
# masked as in run_case.sh.
#
# usage: hostile.sh --list                   the table: one case a line, its name, then, after a
#                                            tab, why an emulator cannot run it (if it cannot)
#        hostile.sh CASE [--emulated] COMMAND...
#   runs one case; COMMAND is the program, or an emulator and the program (then --emulated: a
#   case the emulator cannot run ends with status 77, the reason on standard output).
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"

# The table: case name, then what an emulator does that the case cannot bear (empty: nothing).
no_empty_vector="the emulator, not the program, is started with the empty argument vector"
table=(
  "empty_arguments|"
  "lone_dashes|"
  "undecodable_beside_option_words.C.UTF-8|"
  "undecodable_beside_option_words.C|"
  "undecodable_in_values.C.UTF-8|"
  "undecodable_in_values.C|"
  "undecodable_inside_an_option_word.C.UTF-8|"
  "undecodable_inside_an_option_word.C|"
  "decodable_non_ascii_values|"
  "longest_argument_as_a_value|"
  "longest_argument_as_an_option_word|"
  "longest_argument_of_undecodable_bytes|"
  "longest_arguments_filling_the_command_line|"
  "a_hundred_thousand_arguments|"
  "a_hundred_thousand_values|"
  "a_hundred_thousand_empty_arguments|"
  "unknown_locale|"
  "numbers_of_any_size|"
  "stdin_closed|"
  "stdout_on_dev_full|"
  "empty_argument_vector|$no_empty_vector"
  "stdout_closed|"
  "stdout_and_stderr_closed|"
  "stdin_closed_stdout_on_dev_full|"
  "a_long_report_on_dev_full|"
)

if [ "${1:-}" = "--list" ]; then
  for row in "${table[@]}"; do
    reason=${row#*|}
    printf '%s%s\n' "${row%%|*}" "${reason:+	$reason}"
  done
  exit 0
fi

name=$1
shift
emulated=0
if [ "${1:-}" = "--emulated" ]; then
  emulated=1
  shift
fi
run=("$@")
program=$(basename "${run[-1]}")
reason=
found=0
for row in "${table[@]}"; do
  if [ "${row%%|*}" = "$name" ]; then
    found=1
    reason=${row#*|}
  fi
done
if [ "$found" -eq 0 ]; then
  echo "no case $name in the table" >&2
  exit 2
fi
if [ "$emulated" -eq 1 ] && [ -n "$reason" ]; then
  echo "skipped under an emulator: $reason"
  exit 77
fi

rows5='  kwsel_fn = # ms\r\n   _tcscmp = # ms\r\n     kwsel = # ms\r\nkwsel_n_fn = # ms\r\nkwsel_a_fn = # ms\r\n\r\n'
header() { printf '\\r\\n\\r\\n%s loops repeat %s times\\r\\n' "$1" "$2"; }

# check EXPECTED STATUS: the run whose output is in $work/raw ended with STATUS 0 and printed
# EXPECTED (a printf format), figures masked.
check() {
  local expected=$1 status=$2
  mask_figures "$work/raw" "$work/actual"
  # shellcheck disable=SC2059
  printf "$expected" >"$work/expected"
  if [ "$status" -ne 0 ] || ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $name: status $status" >&2
    cat "$work/err" >&2 2>/dev/null
    diff <(cat -A "$work/expected") <(cat -A "$work/actual") | head -20 >&2
    return 1
  fi
}

# expect EXPECTED ARG...: runs the program with stdin from /dev/null and checks it.
expect() {
  local expected=$1
  shift
  timeout 60 "${run[@]}" "$@" </dev/null >"$work/raw" 2>"$work/err"
  check "$expected" $?
}

# lost STATUS [MESSAGE_FILE]: a run whose report could not be written ended with status 1 and,
# where its standard error was open, said so in one line naming the program and the reason.
lost() {
  local status=$1 message=${2:-}
  if [ "$status" -ne 1 ]; then
    echo "FAIL $name: status $status, expected 1" >&2
    return 1
  elif [ -n "$message" ] && ! grep -qxE "$program: cannot write standard output: .+" "$message"; then
    echo "FAIL $name: standard error holds:" >&2
    cat "$message" >&2
    return 1
  elif [ -n "$message" ] && [ "$(wc -l <"$message")" -ne 1 ]; then
    echo "FAIL $name: more than one line on standard error" >&2
    return 1
  fi
}

# The longest argument Linux passes: 128 KiB with its NUL.
longest_digits() { head -c 131071 /dev/zero | tr '\0' '9'; }

case $name in
  empty_arguments)
    expect "$(header 2 1)  kwsel_fn = # ms\r\n\r\n<key> " "" "" -repeat 1 "" -loops 2 "" -loop1 "" ;;
  lone_dashes)
    expect "$(header 10000 0)<key> " - - -repeat 0 - ;;
  undecodable_beside_option_words.*)
    LC_ALL=${name#*.} expect "$(header 12 0)<key> " \
      $'\xff\xfe' -loops 12 $'-\xff' $'-\xc3' -repeat 0 $'\xe2\x82' ;;
  undecodable_in_values.*)
    LC_ALL=${name#*.} expect "$(header 7 0)<key> " -loops $'7\xff' -repeat $'\xff1' ;;
  undecodable_inside_an_option_word.*)
    LC_ALL=${name#*.} expect "$(header 10000 1)$rows5<key> " $'-lo\xffops' 5 -repeat 1 -loops 10000 ;;
  decodable_non_ascii_values)
    LC_ALL=C.UTF-8 expect "$(header 5 0)<key> " -loops 5 é € -repeat 0 ;;
  longest_argument_as_a_value)
    expect "$(header 2147483647 0)<key> " -loops "$(longest_digits)" -repeat 0 ;;
  longest_argument_as_an_option_word)
    longest_word=-$(head -c 131070 /dev/zero | tr '\0' 'a')
    expect "$(header 3 1)$rows5<key> " "$longest_word" -loops 3 -repeat 1 "$longest_word" 1 2 ;;
  longest_argument_of_undecodable_bytes)
    # Made of bytes no locale decodes, and of two-byte characters.
    longest_bad=-$(head -c 131070 /dev/zero | tr '\0' '\377')
    longest_wide=$(for ((n = 0; n < 65535; n++)); do printf '\303\251'; done)
    LC_ALL=C.UTF-8 expect "$(header 4 0)<key> " \
      "$longest_bad" -loops 4 "$longest_bad" -repeat 0 "$longest_wide" ;;
  longest_arguments_filling_the_command_line)
    # As many of the longest arguments as the system takes at once, beside the option words.
    arg_max=$(getconf ARG_MAX)
    env_size=$(env | wc -c)
    digits=$(longest_digits)
    fill=()
    for ((n = 0; n < (arg_max - env_size - 131072) / 131072 && n < 64; n++)); do
      fill+=("$digits")
    done
    echo "${#fill[@]} arguments of 128 KiB"
    expect "$(header 6 0)<key> " "${fill[@]}" -loops 6 -repeat 0 ;;
  a_hundred_thousand_arguments)
    # Every one an option word that dispatches.
    many=()
    for ((n = 0; n < 50000; n++)); do many+=(-sub 1); done
    expect "$(header 2 1)$rows5<key> " -loops 2 -repeat 1 "${many[@]}" ;;
  a_hundred_thousand_values)
    # All after one option word: all are consumed, the first is kept.
    values=()
    for ((n = 0; n < 100000; n++)); do values+=("$n"); done
    expect "$(header 0 0)<key> " -loops "${values[@]}" -repeat 0 ;;
  a_hundred_thousand_empty_arguments)
    empties=()
    for ((n = 0; n < 100000; n++)); do empties+=(""); done
    expect "$(header 0 0)<key> " -loops "${empties[@]}" -repeat 0 ;;
  unknown_locale)
    # The program keeps the C locale's decoding. (The shell itself complains about the setting;
    # only the program's behaviour matters here.)
    { export LC_ALL=xx_XX.no-such-locale; } 2>/dev/null
    expect "$(header 9 0)<key> " -loops 9 $'-\xc3\xa9' -repeat 0 ;;
  numbers_of_any_size)
    expect "$(header 2147483647 -2147483648)<key> " \
      -loops 99999999999999999999999999999999999999 -repeat " -99999999999999999999999999999" ;;
  stdin_closed)
    # The program still ends.
    timeout 60 "${run[@]}" -repeat 0 <&- >"$work/raw" 2>"$work/err"
    status=$?
    check "$(header 10000 0)<key> " $status ;;
  stdout_on_dev_full)
    # The program says so and fails, without waiting for a key: the input after it stays unread.
    printf 'xy' >"$work/keys"
    {
      timeout 60 "${run[@]}" -repeat 1 -loops 10 >/dev/full 2>"$work/err"
      echo $? >"$work/status"
      cat >"$work/unread"
    } <"$work/keys"
    lost "$(cat "$work/status")" "$work/err" || exit 1
    if [ "$(cat "$work/unread")" != xy ]; then
      echo "FAIL $name: a key was read; left unread: $(cat "$work/unread")" >&2
      exit 1
    fi
    grep -q "No space left on device" "$work/err" || {
      echo "FAIL $name: the reason is not the full device: $(cat "$work/err")" >&2
      exit 1
    } ;;
  empty_argument_vector)
    # Not even the program path (Linux since 5.18 hands over one empty string).
    # shellcheck disable=SC2016
    timeout 60 perl -e 'exec {$ARGV[0]} () or exit 126' "${run[-1]}" \
      </dev/null >"$work/raw" 2>"$work/err"
    status=$?
    check "$(header 10000 5)$rows5$rows5$rows5$rows5$rows5<key> " $status ;;
  stdout_closed)
    timeout 60 "${run[@]}" -repeat 1 -loops 10 </dev/null >&- 2>"$work/err"
    lost $? "$work/err" ;;
  stdout_and_stderr_closed)
    timeout 60 "${run[@]}" -repeat 1 -loops 10 </dev/null >&- 2>&-
    lost $? ;;
  stdin_closed_stdout_on_dev_full)
    timeout 60 "${run[@]}" -repeat 1 -loops 10 <&- >/dev/full 2>"$work/err"
    lost $? "$work/err" ;;
  a_long_report_on_dev_full)
    # A report far larger than any buffer fails while the rounds are still running.
    timeout 60 "${run[@]}" -repeat 100000 -loops 0 </dev/null >/dev/full 2>"$work/err"
    lost $? "$work/err" ;;
  *)
    echo "case $name is in the table but not written" >&2
    exit 2 ;;
esac
