#!/bin/bash
# A bare make lists the targets and does nothing else: nothing is installed
# (no sudo), configured or built. Usage: bare_make_test.sh SOURCE_DIR
set -u
src=$1
fail() { echo "bare make: $*"; exit 1; }

out=$(make -s --no-print-directory -C "$src" 2>&1) || fail "exits non-zero: $out"
for target in run test bench install deb windows web arm64 fuzz clean; do
  grep -q "^make $target " <<<"$out" || fail "does not list make $target"
done
# What it would run, without running it: the listing alone.
plan=$(make -n --no-print-directory -C "$src" 2>&1)
[ "$(wc -l <<<"$plan")" -eq 1 ] || fail "would run more than the listing: $plan"
if grep -Eq 'install-deps|sudo|apt|cmake|npm' <<<"$plan"; then fail "would run: $plan"; fi
echo "bare make lists the targets and runs nothing else"
