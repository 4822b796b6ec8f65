#!/usr/bin/env bash
# Fails when a C++ source of the project is not as the project's .clang-format has it.
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../lib/preamble.sh"
clang_format=${1:-clang-format}
cd "$(dirname "$0")/../.." || exit 1
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null ||
  find kwsel bench platform tests tools fuzz -name '*.cpp' -o -name '*.h')
[ "${#files[@]}" -gt 0 ] || { echo "no sources found" >&2; exit 1; }
"$clang_format" --dry-run --Werror "${files[@]}"
