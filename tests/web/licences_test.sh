#!/usr/bin/env bash
# The web site's licences file: this version's, and the whole LICENSE (the
# game's MIT licence and the notice of the Inter faces the page has built in).
#
# Usage: licences_test.sh SITE_DIR LICENSE VERSION
set -euo pipefail
file=$1/licences.txt
[ -f "$file" ] || { echo "FAIL: no $file (make web writes it)" >&2; exit 1; }
[ "$(head -1 "$file")" = "Feltwick $3 on the web" ] || { echo "FAIL: $file is not of version $3" >&2; exit 1; }
tail -n +3 "$file" | cmp - "$2" || { echo "FAIL: $file does not hold the whole LICENSE" >&2; exit 1; }
echo "$file: version $3 and the whole LICENSE"
