#!/usr/bin/env bash
# Takes the facility into the consumer project here as another project would, builds it and runs
# it (it exits non-zero on a wrong answer). One case per call:
#   run.sh install CMAKE BUILD PREFIX          cmake --install of BUILD into PREFIX, made afresh
#   run.sh package CMAKE CXX PREFIX WORK VERSION       find_package from PREFIX, built by CXX
#   run.sh subdirectory CMAKE CXX WORK VERSION         add_subdirectory of the sources
#   run.sh pkg-config CMAKE CXX PREFIX WORK VERSION    pkg-config's flags from PREFIX, no CMake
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

configure_build_run() {
  local work=$1
  shift
  rm -rf "$work"
  say "$cmake" -S "$consumer" -B "$work" -DKWSEL_TEST_LISTS_DIR="$tests" "$@"
  say "$cmake" --build "$work" --parallel 2
  say "$work/kwsel_consumer"
}

case $case_name in
  install)
    build=$1 prefix=$2
    rm -rf "$prefix"
    say "$cmake" --install "$build" --prefix "$prefix"
    ;;
  package)
    cxx=$1 prefix=$2 work=$3 version=$4
    configure_build_run "$work" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_PREFIX_PATH="$prefix" -DKWSEL_EXPECTED_VERSION="$version"
    # The package of this prefix, not one installed elsewhere on the machine.
    found=$(sed -n 's/^kwsel_DIR:PATH=//p' "$work/CMakeCache.txt")
    if [[ $found != "$prefix"/* ]]; then
      echo "find_package took kwsel from $found, not from $prefix" >&2
      exit 1
    fi
    ;;
  subdirectory)
    # No build type: the parent's settings are left as they are, and it sets none.
    cxx=$1 work=$2 version=$3
    configure_build_run "$work" -DCMAKE_CXX_COMPILER="$cxx" -DKWSEL_SOURCE_DIR="$source_dir" \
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
    # kwsel.pc cannot say what only one compiler needs: clang's steps for the largest lists.
    steps=()
    if "$cxx" --version | grep -q clang; then
      steps=(-fconstexpr-steps=16000000)
    fi
    strict=(-Wall -Wextra -pedantic -Werror)
    rm -rf "$work"
    mkdir -p "$work"
    say "$cxx" -std=c++11 "${strict[@]}" "${cflags[@]}" -c "$consumer/forms.cpp" -o "$work/forms.o"
    for part in compiled main; do
      say "$cxx" -std=c++17 "${strict[@]}" "${steps[@]}" "${cflags[@]}" -I"$tests" \
        -DKWSEL_EXPECTED_VERSION="\"$version\"" -c "$consumer/$part.cpp" -o "$work/$part.o"
    done
    say "$cxx" "$work/forms.o" "$work/compiled.o" "$work/main.o" "${libs[@]}" \
      -o "$work/kwsel_consumer"
    say "$work/kwsel_consumer"
    ;;
  *)
    echo "run.sh: no case $case_name" >&2
    exit 2
    ;;
esac
