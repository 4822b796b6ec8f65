#!/usr/bin/env bash
# The project's whole test: installs what is missing (as root; otherwise names it), then runs the
# workflow preset of every build in order (configure, build, test). Ends non-zero on the first
# failure. A Windows build whose packages are missing is skipped with a hint, except under CI
# (CI=true), where every build is required.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
# shellcheck source=tools/lib/packages.sh
source tools/lib/packages.sh

# The builds are CMakePresets.json's workflow presets, in its order, as cmake lists them (so
# cmake comes first).
require_packages cmake
mapfile -t builds < <(cmake --list-presets=workflow | sed -n 's/^  "\([^"]*\)".*/\1/p')
if [ "${#builds[@]}" -eq 0 ]; then
  echo "test-all.sh: cmake lists no workflow preset in CMakePresets.json" >&2
  exit 1
fi

# Debian's packages each build needs besides those of every build: its line in
# tools/lib/packages.txt (every build has one, if only an empty one: a workflow preset without one
# stops the test).
common_packages=$(listed_packages "every build")
packages_of() { listed_packages "$1"; }
for build in "${builds[@]}"; do
  if ! packages_of "$build" >/dev/null; then
    echo "test-all.sh: no packages listed for the workflow preset $build: add its line to" \
      "tools/lib/packages.txt" >&2
    exit 1
  fi
done

if [ "$(id -u)" -eq 0 ]; then
  # linux-libc-dev:i386 and wine32 come from the i386 side of the archive.
  require_architecture i386
  # shellcheck disable=SC2046,SC2086
  require_packages $common_packages $(for build in "${builds[@]}"; do packages_of "$build"; done)
fi

for build in "${builds[@]}"; do
  # shellcheck disable=SC2046,SC2086
  missing=$(missing_packages $common_packages $(packages_of "$build") | tr '\n' ' ' | sed 's/ $//')
  if [ -n "$missing" ]; then
    hint="sudo apt-get install $missing"
    if [[ $missing == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
      hint="sudo dpkg --add-architecture i386 && sudo apt-get update && $hint"
    fi
    if [[ $build == mingw-* ]] && [ "${CI:-}" != "true" ]; then
      echo "=== skipping Windows build $build: install its packages with: $hint"
      continue
    fi
    echo "build $build needs packages that are missing; install them with: $hint" >&2
    exit 1
  fi

  build_started=$SECONDS
  echo "=== $build: configure, build, test"
  cmake --workflow --preset "$build"
  if [ "$build" = fuzz ]; then
    for log in build/fuzz/fuzz/work/*/log; do
      echo "fuzz $(basename "$(dirname "$log")"): $(grep -m1 '^Done' "$log")," \
        "$(awk '/^stat::new_units_added/ { print $2 }' "$log") new inputs, no finding"
    done
  fi
  echo "=== $build done in $((SECONDS - build_started)) s"
done

echo "=== all builds passed in $((SECONDS - started)) s"
