#!/usr/bin/env bash
# The zip make windows-zip writes: one folder holding the exe that was built,
# the licence and a read-me of this version, both with Windows line ends.
#
# Usage: zip_test.sh ZIP EXE LICENSE VERSION
set -euo pipefail
zip=$(realpath "$1")
exe=$2
license=$3
version=$4
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -f "$zip" ] || fail "no zip at $zip (make windows-zip writes it)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
folder=feltwick-$version
listed=$(cmake -E tar tf "$zip" | sed 's|/$||' | sort | tr '\n' ' ')
[ "$listed" = "$folder $folder/LICENSE.txt $folder/README.txt $folder/feltwick.exe " ] ||
  fail "the zip holds: $listed"
(cd "$tmp" && cmake -E tar xf "$zip")
cmp "$tmp/$folder/feltwick.exe" "$exe" || fail "the zip's exe is not the one built"
for text in LICENSE.txt README.txt; do
  # Every line ends in CR LF.
  if tr -d '\r' < "$tmp/$folder/$text" | cmp -s - "$tmp/$folder/$text" ||
     grep -q $'[^\r]$' "$tmp/$folder/$text"; then
    fail "$text has lines without Windows line ends"
  fi
done
tr -d '\r' < "$tmp/$folder/LICENSE.txt" | cmp -s - "$license" || fail "LICENSE.txt is not the LICENSE"
readme=$(tr -d '\r' < "$tmp/$folder/README.txt")
grep -q "^Feltwick $version for Windows$" <<< "$readme" || fail "the read-me is not of version $version"
grep -q "LICENSE.txt" <<< "$readme" || fail "the read-me does not point to LICENSE.txt"
echo "$zip: $listed"
