#!/usr/bin/env bash
# The project's whole test: installs what is missing (as root), then runs every step in
# tools/steps in order (each configures, builds and tests its builds). Ends non-zero on the first
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
# shellcheck source=tools/lib/packages.sh
source tools/lib/packages.sh

# Configures (with any further cache settings given), builds and tests one preset.
run_preset() {
  local preset=$1
  shift
  echo "=== $preset: configure, build, test"
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
}

for step in tools/steps/*.sh; do
  step_started=$SECONDS
  # shellcheck source=/dev/null
  source "$step"
  echo "=== $(basename "$step" .sh) done in $((SECONDS - step_started)) s"
done

echo "=== all steps passed in $((SECONDS - started)) s"
