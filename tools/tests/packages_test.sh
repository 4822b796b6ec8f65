#!/usr/bin/env bash
# The package lists as the test command reads them (tools/lib/packages.sh): a line's packages,
# another line's named in it given as that line's packages, comments and blank lines passed over,
# a name that has no line refused; and every workflow preset of CMakePresets.json has its line in
# tools/lib/packages.txt, so that the test command does not stop at a build it cannot install.
#
# usage: packages_test.sh CMAKE SOURCE_DIR
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
cmake=$1
source=$2
# shellcheck source=tools/lib/packages.sh
source "$source/tools/lib/packages.sh"

packages_file=$work/packages.txt
cat >"$packages_file" <<'LIST'
# a comment: first: not a line
every build: cmake perl

shared: libone libtwo:i386
first: g++ shared pkgconf
second:
LIST
# case: NAME, then the packages it gives
while IFS='|' read -r name want; do
  got=$(listed_packages "$name") || fail "$name: refused"
  [ "$got" = "$want" ] || fail "$name: '$got', not '$want'"
done <<'CASES'
every build|cmake perl
shared|libone libtwo:i386
first|g++ libone libtwo:i386 pkgconf
second|
CASES
for name in nothing "# a comment" fir; do
  if listed_packages "$name" >/dev/null; then
    fail "'$name' has no line, but was listed"
  fi
done

packages_file=$source/tools/lib/packages.txt
mapfile -t builds < <(cd "$source" && "$cmake" --list-presets=workflow |
  sed -n 's/^  "\([^"]*\)".*/\1/p')
[ "${#builds[@]}" -gt 0 ] || fail "cmake lists no workflow preset"
for build in "${builds[@]}" "every build"; do
  listed_packages "$build" >/dev/null || fail "tools/lib/packages.txt has no line $build"
done

finish ok
