#!/bin/bash
# The compile-time cost of kwsel_ct: for each keyword count, a translation unit holding only
# kwsel_ct.h and one instantiation over the generated set of that many keywords (the scaling
# sets' keywords), compiled by each compiler at its default limits under /usr/bin/time -v.
# Prints a Markdown table: the median wall time of three compilations and the peak memory.
#
# usage: tools/counts/compiled_cost.sh [COUNT...]   (default: 10 30 100 300 1000 2000 4000)
# Compilers: $CXX_LIST, default "g++ clang++".
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10 30 100 300 1000 2000 4000)
compilers=(${CXX_LIST:-g++ clang++})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

versions=""
for cxx in "${compilers[@]}"; do
  versions+="$cxx $("$cxx" -dumpversion), "
done
echo "Compiled with -std=c++17 -O2 -c (${versions%, }); leading parts: the distinct ones, the empty key included."
echo
header="| keywords | leading parts |"
rule="|---:|---:|"
for cxx in "${compilers[@]}"; do
  header+=" $cxx s | $cxx MB |"
  rule+="---:|---:|"
done
echo "$header"
echo "$rule"
for count in "${counts[@]}"; do
  python3 "$root/suite/scaling/scaling_sets.py" --compiled-lists "$work/list.h" "$count"
  cat > "$work/one.cpp" <<CPP
#include "kwsel/kwsel_ct.h"
#define KWSEL_CT_TEST_LIST(name, text) inline constexpr wchar_t keyword_list[] = L"" text;
#include "list.h"
int match(const wchar_t* key) { return kwsel_ct<keyword_list>(key); }
int parts() { return static_cast<int>(kwsel_ct_detail::analysis<keyword_list>::parts.count); }
CPP
  # The part count from a tiny program built with the first compiler.
  cat > "$work/count.cpp" <<CPP
#include <cstdio>
int parts();
int main() { std::printf("%d\n", parts()); }
CPP
  row="| $count |"
  first=1
  for cxx in "${compilers[@]}"; do
    times=()
    memory=0
    for run in 1 2 3; do
      /usr/bin/time -v "$cxx" -std=c++17 -O2 -c -I"$root/kwsel/include" -I"$work" "$work/one.cpp" \
        -o "$work/one.o" 2> "$work/time.txt"
      wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
      seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
      kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
      times+=("$seconds")
      [ "$kb" -gt "$memory" ] && memory=$kb
    done
    median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n 2p)
    if [ $first -eq 1 ]; then
      "$cxx" -c "$work/count.cpp" -o "$work/count.o"
      "$cxx" "$work/one.o" "$work/count.o" -o "$work/count"
      row+=" $("$work/count") |"
      first=0
    fi
    row+=" $(printf '%.2f' "$median") | $((memory / 1024)) |"
  done
  echo "$row"
done
