#!/usr/bin/env bash
# Takes the facility into the consumer project here as another project would, builds it and runs
# it (it exits non-zero on a wrong answer). One case per call:
#   run.sh install CMAKE BUILD PREFIX          cmake --install of BUILD into PREFIX, made afresh
#   run.sh package CMAKE CXX PREFIX WORK VERSION       find_package from PREFIX, built by CXX
#   run.sh subdirectory CMAKE CXX WORK VERSION [FLAGS] add_subdirectory of the sources, built by
#                                                      CXX with FLAGS (such as -m32)
#   run.sh pkg-config CMAKE CXX PREFIX WORK VERSION    pkg-config's flags from PREFIX, no CMake
# Every leg builds with a user's strict warnings as errors, and builds and runs the examples of
# docs/using.md as well (every form; a dispatcher that names its keywords), whose output must be
# the one printed there; and in every leg the repository's other headers are out of a user's
# reach: the facility gives kwsel/... alone.
# CMAKE_GENERATOR in the environment picks the consumer's generator.
set -euo pipefail
consumer=$(cd "$(dirname "$0")" && pwd)
tests=$(dirname "$consumer")
source_dir=$(dirname "$tests")
case_name=$1
cmake=$2
shift 2

say() {
  echo "+ $*"
  "$@"
}

# Headers of the repository beside the facility's, which a user must not reach through it.
unreachable=(bench/dispatch.h platform/platform.h suite/techniques.h)

# Fails unless the command ($2...) fails to compile the header $1 because it does not find it.
expect_unreachable() {
  local header=$1 log
  shift
  [ -f "$source_dir/$header" ] || {
    echo "$header is not in the repository: its check proves nothing" >&2
    exit 1
  }
  log=$(mktemp)
  if "$@" >"$log" 2>&1; then
    echo "$header compiles in a user's project: the facility reaches more than kwsel/" >&2
    exit 1
  fi
  if ! grep -F "$header" "$log" | grep -Eq "No such file|file not found"; then
    echo "including $header failed, but not because it was not found:" >&2
    cat "$log" >&2
    exit 1
  fi
  rm -f "$log"
  echo "+ $header: not found, as it must not be"
}

# The warnings of a user's strict build for the compiler $1 (-Wuseless-cast is g++'s alone).
strict_flags() {
  strict=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  if ! "$1" --version | grep -q clang; then
    strict+=(-Wuseless-cast)
  fi
}

# The example programs of docs/using.md, each the first indented block after the line that
# begins with its marker, and the lines the page says it prints, the indented block after the
# next "It prints": into $1/NAME.cpp and $1/NAME.expected for each NAME below.
examples=(app dispatcher)
declare -A example_marker=([app]="One program with every form"
  [dispatcher]="A dispatcher of unique abbreviations")
extract_examples() {
  mkdir -p "$1"
  local name part out
  for name in "${examples[@]}"; do
    for part in program output; do
      out=$1/$name.$part
      awk -v start="${example_marker[$name]}" -v part=$part '
        done { next }
        index($0, start) == 1 { block = "program"; seen = 1; started = 0; blanks = ""; next }
        seen && /^It prints/ { block = "output"; started = 0; blanks = ""; next }
        block == "" { next }
        /^    / { if (block == part) { printf "%s", blanks; print substr($0, 5) }
                  blanks = ""; started = 1; next }
        /^$/ { if (started) blanks = blanks "\n"; next }
        { if (block == "output") done = 1; block = "" }' "$source_dir/docs/using.md" >"$out"
      if [ ! -s "$out" ]; then
        echo "no example $part of $name found in docs/using.md" >&2
        exit 1
      fi
    done
    mv "$1/$name.program" "$1/$name.cpp"
    mv "$1/$name.output" "$1/$name.expected"
  done
}

# The example program $1 prints what the page says, the lines in $2.
run_example() {
  echo "+ $1 | diff -u $2 -"
  "$1" | diff -u "$2" - || {
    echo "the example prints other lines than docs/using.md says" >&2
    exit 1
  }
}

configure_build_run() {
  local cxx=$1 work=$2
  shift 2
  rm -rf "$work"
  extract_examples "$work/example"
  strict_flags "$cxx"
  local warnings headers sources name
  warnings=$(IFS=';' && echo "${strict[*]}")
  headers=$(IFS=';' && echo "${unreachable[*]}")
  sources=$(for name in "${examples[@]}"; do echo "$work/example/$name.cpp"; done | paste -sd';')
  say "$cmake" -S "$consumer" -B "$work" -DCMAKE_CXX_COMPILER="$cxx" -DKWSEL_TEST_LISTS_DIR="$tests" \
    -DKWSEL_EXAMPLES="$sources" -DCONSUMER_WARNINGS="$warnings" \
    -DKWSEL_UNREACHABLE_HEADERS="$headers" "$@"
  say "$cmake" --build "$work" --parallel 2
  say "$work/kwsel_consumer"
  for name in "${examples[@]}"; do
    run_example "$work/kwsel_example_$name" "$work/example/$name.expected"
  done
  local i
  for i in "${!unreachable[@]}"; do
    expect_unreachable "${unreachable[$i]}" "$cmake" --build "$work" --target "unreachable_$i"
  done
}

case $case_name in
  install)
    build=$1 prefix=$2
    rm -rf "$prefix"
    say "$cmake" --install "$build" --prefix "$prefix"
    ;;
  package)
    cxx=$1 prefix=$2 work=$3 version=$4
    configure_build_run "$cxx" "$work" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
      -DKWSEL_EXPECTED_VERSION="$version"
    # The package of this prefix, not one installed elsewhere on the machine.
    found=$(sed -n 's/^kwsel_DIR:PATH=//p' "$work/CMakeCache.txt")
    if [[ $found != "$prefix"/* ]]; then
      echo "find_package took kwsel from $found, not from $prefix" >&2
      exit 1
    fi
    ;;
  subdirectory)
    # No build type: the parent's settings are left as they are, and it sets none.
    cxx=$1 work=$2 version=$3 flags=${4:-}
    configure_build_run "$cxx" "$work" -DCMAKE_CXX_FLAGS="$flags" -DKWSEL_SOURCE_DIR="$source_dir" \
      -DKWSEL_EXPECTED_VERSION="$version"
    ;;
  pkg-config)
    cxx=$1 prefix=$2 work=$3 version=$4
    pc_file=$(find "$prefix" -name kwsel.pc)
    [ -n "$pc_file" ] || { echo "no kwsel.pc in $prefix" >&2; exit 1; }
    export PKG_CONFIG_PATH
    PKG_CONFIG_PATH=$(dirname "$pc_file")
    found=$(pkg-config --modversion kwsel)
    if [ "$found" != "$version" ]; then
      echo "kwsel.pc says version $found, not $version" >&2
      exit 1
    fi
    read -r -a cflags <<<"$(pkg-config --cflags kwsel)"
    read -r -a libs <<<"$(pkg-config --libs kwsel)"
    # No flag of any compiler's own: kwsel.pc gives the same flags to every compiler.
    strict_flags "$cxx"
    strict+=(-Werror)
    rm -rf "$work"
    mkdir -p "$work"
    say "$cxx" -std=c++11 "${strict[@]}" "${cflags[@]}" -c "$consumer/forms.cpp" -o "$work/forms.o"
    for part in compiled main; do
      say "$cxx" -std=c++17 "${strict[@]}" "${cflags[@]}" -I"$tests" \
        -DKWSEL_EXPECTED_VERSION="\"$version\"" -c "$consumer/$part.cpp" -o "$work/$part.o"
    done
    say "$cxx" "$work/forms.o" "$work/compiled.o" "$work/main.o" "${libs[@]}" \
      -o "$work/kwsel_consumer"
    say "$work/kwsel_consumer"
    # The examples as docs/using.md builds its program with pkg-config.
    extract_examples "$work/example"
    for name in "${examples[@]}"; do
      say "$cxx" -std=c++17 "${strict[@]}" "$work/example/$name.cpp" "${cflags[@]}" "${libs[@]}" \
        -o "$work/example/$name"
      run_example "$work/example/$name" "$work/example/$name.expected"
    done
    for header in "${unreachable[@]}"; do
      echo "#include \"$header\"" >"$work/unreachable.cpp"
      expect_unreachable "$header" "$cxx" -std=c++17 -fsyntax-only "${cflags[@]}" \
        "$work/unreachable.cpp"
    done
    ;;
  *)
    echo "run.sh: no case $case_name" >&2
    exit 2
    ;;
esac
