#!/usr/bin/env bash
# The Windows game under Wine against the native Linux game, in the same
# states on one X server of this script's own (not a test: it only
# reports): each pacing tool drives its game through the menu, aiming with
# the mouse moving, aiming with it still and the balls rolling, and prints
# its share of one core in each. The rounds alternate the two; the medians
# and their ratios are printed.
#
#   against_native.sh NATIVE_PACING WINDOWS_PACING_EXE [ROUNDS]
set -euo pipefail
native=$1
windows=$2
rounds=${3:-3}
for tool in Xvfb wine wineboot wineserver; do
  command -v "$tool" > /dev/null || { echo "Windows against native skipped: no $tool"; exit 0; }
done
[ -x "$native" ] || { echo "Windows against native skipped: no $native"; exit 0; }
[ -f "$windows" ] || { echo "Windows against native skipped: no $windows (make windows builds it)"; exit 0; }

tmp=$(mktemp -d)
xpid=
cleanup() {
  WINEPREFIX="$tmp/prefix" wineserver -k > /dev/null 2>&1 || true
  [ -n "$xpid" ] && kill "$xpid" 2> /dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A display number no other server holds.
display=
for n in $(seq 140 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "Windows against native skipped: no free display"; exit 0; }
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp > "$tmp/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all
wineboot -i > "$tmp/wineboot.log" 2>&1
# No sound device in either: both play silently.
export SDL_AUDIODRIVER=dummy

# The share of one core a run printed for a state.
share() { awk -v s="$2" '$0 ~ "^"s" " { for (i = 1; i <= NF; ++i) if ($(i+1) == "%") { print $i; exit } }' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

states=("aiming" "aim, still" "rolling")
for k in $(seq "$rounds"); do
  "$native" 1100x740 > "$tmp/native.$k" 2>&1 || true
  wine "$windows" > "$tmp/windows.$k" 2>&1 || true
done
echo "Windows under Wine against native Linux, % of one core at 1100 x 740 (medians of $rounds rounds)"
printf '%-12s %8s %8s %7s\n' state native windows ratio
for s in "${states[@]}"; do
  n=$(for k in $(seq "$rounds"); do share "$tmp/native.$k" "$s"; done | median)
  w=$(for k in $(seq "$rounds"); do share "$tmp/windows.$k" "$s"; done | median)
  if [ -z "$n" ] || [ -z "$w" ]; then
    echo "$s: a run did not report"; cat "$tmp/native.1" "$tmp/windows.1"; continue
  fi
  printf '%-12s %8.1f %8.1f %6.2fx\n' "$s" "$n" "$w" "$(awk -v a="$w" -v b="$n" 'BEGIN { print a / b }')"
done
