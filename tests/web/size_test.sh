#!/usr/bin/env bash
# The page's program stays small: the faces built into it are cut to the
# characters the game draws, so index.wasm is at most LIMIT bytes.
#
# Usage: size_test.sh SITE_DIR LIMIT
set -euo pipefail
wasm=$1/index.wasm
[ -f "$wasm" ] || { echo "FAIL: no $wasm (make web writes it)" >&2; exit 1; }
size=$(stat -c %s "$wasm")
[ "$size" -le "$2" ] || { echo "FAIL: $wasm is $size bytes, more than $2" >&2; exit 1; }
echo "$wasm: $size bytes (at most $2)"
