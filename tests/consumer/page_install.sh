#!/usr/bin/env bash
# The commands with which docs/using.md builds and installs the facility alone, run as the page
# gives them, from the repository's top directory; only their build directory and their prefix
# move into this test's own folder. The prefix must then hold what the page says it holds, and
# no program: the page's KWSEL_BENCHMARK=OFF leaves the benchmark out.
#   page_install.sh CMAKE
# CMAKE_GENERATOR in the environment picks the generator.
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
cmake=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
page=$source_dir/docs/using.md

# The first block of indented lines after the heading "Install, then find_package".
awk '/^## Install, then find_package/ { section = 1; next }
     section && /^## / { exit }
     section && /^    / { print substr($0, 5); started = 1; next }
     section && started { exit }' "$page" >"$work/commands"

mapfile -t commands <"$work/commands"
configure="" build_dir="" prefix=""
for line in "${commands[@]}"; do
  read -ra words <<<"$line"
  for ((i = 0; i + 1 < ${#words[@]}; i++)); do
    case ${words[i]} in
      -B) build_dir=${words[i + 1]} ;;
      --prefix) prefix=${words[i + 1]} ;;
      -S) configure=$line ;;
    esac
  done
done
if [ -z "$configure" ] || [ -z "$build_dir" ] || [ -z "$prefix" ]; then
  fail "docs/using.md: no configure command with -S and -B and no install with --prefix in: $(cat "$work/commands")"
  finish
fi

# Each command as the page writes it, with this build's CMake and the two directories moved.
cd "$source_dir" || exit 1
for line in "${commands[@]}"; do
  read -ra words <<<"$line"
  [ "${words[0]}" = cmake ] || {
    fail "docs/using.md: a command that is not CMake's in the install block: $line"
    continue
  }
  run=("$cmake")
  for word in "${words[@]:1}"; do
    case $word in
      "$build_dir") run+=("$work/build") ;;
      "$prefix") run+=("$work/prefix") ;;
      *) run+=("$word") ;;
    esac
  done
  echo "+ ${run[*]}"
  "${run[@]}" >"$work/log" 2>&1 || {
    fail "docs/using.md's command fails: $line: $(tail -5 "$work/log")"
    finish
  }
done

# What the page says the prefix then holds.
for file in include/kwsel/kwsel.h include/kwsel/kwsel_ct.h include/kwsel/version.h \
  lib/libkwsel.a lib/cmake/kwsel/kwselConfig.cmake lib/pkgconfig/kwsel.pc; do
  [ -f "$work/prefix/$file" ] || fail "the page's install gives no $file"
done
[ ! -e "$work/prefix/bin" ] || fail "the page's install of the facility alone installs a program: $(ls "$work/prefix/bin")"
finish "docs/using.md's install commands give the prefix it describes"
