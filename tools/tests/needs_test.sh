#!/usr/bin/env bash
# What every Python script needs, run by an interpreter that lacks matplotlib, scipy and numpy
# (the Python the build found, with those modules hidden behind stubs that fail to import):
# --help works, a script that needs a missing module says so in one line naming the module and
# its Debian package and ends with status 3, and a script that needs only the standard library
# runs without them. No test script names an interpreter of its own.
#
# usage: needs_test.sh PYTHON SOURCE_DIR   (PYTHON: the Python the build found)
# shellcheck source=tests/lib/preamble.sh
source "$(dirname "$0")/../../tests/lib/preamble.sh"
python=$1
source=$2

for module in matplotlib scipy numpy; do
  mkdir -p "$work/hidden/$module"
  echo "raise ImportError('hidden by needs_test.sh')" >"$work/hidden/$module/__init__.py"
done
bare() { PYTHONPATH=$work/hidden "$python" "$@"; }
bare -c 'import matplotlib' 2>/dev/null && fail "the stub does not hide matplotlib"
"$python" -c 'import matplotlib, scipy, numpy' || fail "$python lacks the modules to hide"

# --help of every script (a .py file that starts with #!), whatever it needs.
mapfile -t scripts < <(cd "$source" && grep -l '^#!' -r --include='*.py' tools suite fuzz | sort)
[ "${#scripts[@]}" -ge 10 ] || fail "only ${#scripts[@]} scripts found: ${scripts[*]}"
for script in "${scripts[@]}"; do
  bare "$source/$script" --help >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$script --help: status $status: $(head -c 300 "$work/err")"
  [ -s "$work/out" ] || fail "$script --help printed nothing"
done

# missing SCRIPT MODULE ARG...: the script, run with ARG..., says in one line that it needs
# MODULE and ends with status 3, before doing anything.
missing() {
  local script=$1 module=$2
  shift 2
  bare "$source/$script" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  local line
  line="$(basename "$script"): needs the Python module $module (Debian package python3-$module),"
  line+=" which $python cannot import"
  [ "$status" -eq 3 ] || fail "$script without $module: status $status: $(head -c 300 "$work/err")"
  [ "$(cat "$work/err")" = "$line" ] || fail "$script without $module said: $(head -c 300 "$work/err")"
  [ ! -s "$work/out" ] || fail "$script without $module printed: $(head -c 300 "$work/out")"
}
echo '{"benchmarks": []}' >"$work/empty.json"
missing tools/results.py matplotlib --build "$work/no-build"
missing tools/compare.py scipy --build "$work/no-build" kwsel_ct kwsel_fn
missing tools/variance.py scipy "$work/empty.json"
missing tools/charts/chart.py matplotlib "$work/empty.json" "$work/chart.svg"
missing tools/charts/scaling_chart.py matplotlib "$work/empty.json" "$work/chart.png"
missing tools/charts/scaling_chart.py matplotlib --run "$work/no-program" "$work/s.json" "$work/s.png"
[ ! -e "$work/s.json" ] || fail "scaling_chart.py ran the program before it found matplotlib missing"

# The standard library alone: the gate's check of docs/results.md and the set generator run in full.
bare "$source/suite/gate/instructions.py" --check-page "$source/docs/results.md" >"$work/out" 2>&1 ||
  fail "instructions.py --check-page without matplotlib: $(head -c 300 "$work/out")"
bare "$source/suite/scaling/scaling_sets.py" "$work/sets" 10 >"$work/out" 2>&1 ||
  fail "scaling_sets.py without matplotlib: $(head -c 300 "$work/out")"
[ -s "$work/sets/n10/keywords.h" ] || fail "scaling_sets.py wrote no set"

# The needs check CMake asks when it picks a Python.
bare "$source/tools/lib/needs.py" --check matplotlib numpy >"$work/out" 2>&1
status=$?
[ "$status" -eq 3 ] || fail "needs.py --check of hidden modules: status $status"
[ "$(cat "$work/out")" = "the Python module matplotlib (Debian package python3-matplotlib)
the Python module numpy (Debian package python3-numpy)" ] || fail "needs.py --check: $(cat "$work/out")"
"$python" "$source/tools/lib/needs.py" --check matplotlib scipy numpy >"$work/out" 2>&1 ||
  fail "needs.py --check with the modules there: $(cat "$work/out")"

# Every script test runs the Python it is given, never one of its own choosing.
if grep -nE '(^|[^-_A-Za-z0-9/])python3( |$)|/usr/bin/python' -r --include='*.sh' \
  --exclude=needs_test.sh "$source/tests" "$source/suite" "$source/tools/tests" >"$work/own"; then
  fail "test scripts that pick their own Python: $(cat "$work/own")"
fi

finish ok
