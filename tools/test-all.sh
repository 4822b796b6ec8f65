#!/usr/bin/env bash
# The project's whole test: installs what is missing (as root), then configures, builds and
# tests every build this machine can make. Ends non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
# shellcheck source=tools/lib/packages.sh
source tools/lib/packages.sh

# What every Linux build and its tests need, as Debian packages.
require_packages cmake ninja-build g++ g++-multilib googletest clang-format binutils

run_preset() {
  local preset=$1
  echo "=== $preset: configure, build, test"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
}

run_preset linux-x64
run_preset linux-x86

echo "=== all builds passed in $((SECONDS - started)) s"
