#!/usr/bin/env bash
# Runs a Windows program under wine for the tests (the Windows builds' CMAKE_CROSSCOMPILING_EMULATOR),
# in a wine prefix of the build tree's own, so the tests neither use nor change ~/.wine.
#
# usage: wine-run.sh PREFIX ARCH PROGRAM [ARG...]   runs PROGRAM; ARCH is win64 or win32
#        wine-run.sh PREFIX ARCH --init              only makes the prefix, if it is not there yet
set -u
prefix=$1
arch=$2
shift 2

export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all
# The programs need neither .NET nor a browser engine: no Mono or Gecko install prompt.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs only; the same behaviour on a desktop as on a headless machine.
unset DISPLAY WAYLAND_DISPLAY

# Made once, under a lock, so tests started together never race to create it. A prefix made
# before wine32 was installed cannot run 32-bit programs, hence one per architecture.
make_prefix() {
  [ -f "$prefix/.kwsel-ready" ] && return 0
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.kwsel-ready" ]; then
    rm -rf "$prefix"
    if ! { wine wineboot --init && wineserver -w; } </dev/null >"$prefix.log" 2>&1; then
      echo "wine-run.sh: could not make the wine prefix $prefix (see $prefix.log)" >&2
      return 1
    fi
    touch "$prefix/.kwsel-ready"
  fi
  exec 9>&-
}

make_prefix || exit 1
[ "${1:-}" = "--init" ] && exit 0

# A test of what the program does when its own output fails (a full device) needs that output
# handed to the program as it is.
if [ "${KWSEL_WINE_DIRECT_OUTPUT:-}" = 1 ]; then
  exec wine "$@"
fi

# wine's helper processes (wineserver, services) inherit the program's output and may hold it
# open after the program has ended, so whoever reads it through a pipe would wait for them. Write
# to files instead, wait for the program itself, then pass the output on.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine "$@" >"$work/out" 2>"$work/err"
status=$?
# Under load wine itself now and then dies (a segfault of its loader, or its server gone) while
# the program has done nothing wrong: run it once more then, never for the program's own failures.
if [ "$status" -eq 139 ] || grep -q '^wine client error' "$work/err"; then
  echo "wine-run.sh: wine itself failed (status $status); running the program once more" >&2
  wine "$@" >"$work/out" 2>"$work/err"
  status=$?
fi
cat "$work/out"
cat "$work/err" >&2
exit "$status"
