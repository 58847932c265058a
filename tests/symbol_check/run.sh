#!/usr/bin/env bash
# The symbol check on a small tree of objects, faults planted in the layers:
# each fault named (references up, live records below app/, mutable data
# below app/ in every form), nothing allowed named (app/'s own data, a
# read-only table of pointers below it), and the exit status of a tree with
# faults, of one without, and of an object outside the layers.
#
# Usage: run.sh CHECK_SCRIPT ALL CLEAN: ALL the objects of
# tests/symbol_check/src, CLEAN those of its physics and app folders (each
# as CMake hands a list: ;-separated, which the check takes as it is).
set -uo pipefail

check=$1
all=$2
clean=$3
fail=0
expect() {
  echo "FAIL: $1" >&2
  fail=1
}

out=$(bash "$check" "$all" 2>&1)
status=$?
[ $status = 1 ] || expect "a tree with faults exits $status, not 1"
for line in \
  "src/state/reaches_up.cpp.o: refers to 'drawFixturePanel()', defined in render" \
  "src/render/panel.cpp.o: refers to 'fixtureStep()', defined in physics" \
  "src/audio/sound.cpp.o: refers to the live record 'game'" \
  "src/rules/rng.cpp.o: defines the live record 'rng'" \
  "src/rules/rng.cpp.o: defines mutable data 'rng' (.bss)" \
  "src/render/caches.cpp.o: defines mutable data 'fixtureFrames' (.bss)" \
  "src/render/caches.cpp.o: defines mutable data '(anonymous namespace)::fixtureClock' (.data)" \
  "src/render/caches.cpp.o: defines mutable data 'fixtureLanes()::lanes' (.bss)" \
  "src/render/caches.cpp.o: defines mutable data 'fixtureCaches(int)::calls' (.bss)"; do
  grep -qF -- "$line" <<<"$out" || expect "not reported: $line"
done
for allowed in "src/physics/" "src/app/" "kFixtureNames"; do
  if grep -qF -- "$allowed" <<<"$out"; then expect "reported what is allowed: $allowed"; fi
done
[ "$(grep -c . <<<"$out")" = 9 ] || expect "nine faults, reported: $out"

bash "$check" "$clean" >/dev/null 2>&1
status=$?
[ $status = 0 ] || expect "a tree without faults exits $status, not 0"

bash "$check" "$check" >/dev/null 2>&1
status=$?
[ $status = 2 ] || expect "an object outside the layers exits $status, not 2"

[ $fail = 0 ] && echo "the symbol check names every planted fault"
exit $fail
