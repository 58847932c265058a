#!/usr/bin/env bash
# A game-only build tree (make install's, the Debian package's): building it
# makes the game and the icon painter its install needs, no benchmark and
# no tool; and without libpng, which the icons need, its install stops
# before the first file with a message that names the package.
#
# Usage: game_only_tree_test.sh SOURCE_DIR
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Ninja answers what "all" holds without building it.
cmake -S "$src" -B "$tmp/build" -G Ninja -DFELTWICK_TESTS=OFF \
      -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON > /dev/null
in_all=$(ninja -C "$tmp/build" -t query all | sed -n '/^  input:/,/^  outputs:/s/^    //p' | sort)
programs=$(ninja -C "$tmp/build" -t targets all | sed -n 's/^\([^:]*\): CXX_EXECUTABLE_LINKER.*/\1/p' | sort)
linked=$(comm -12 <(echo "$in_all") <(echo "$programs") | tr '\n' ' ')
[ "$linked" = "feltwick feltwick_icon " ] || fail "a game-only build links: $linked"
# Every library it builds goes into one of those two.
needed=$(ninja -C "$tmp/build" -t inputs feltwick feltwick_icon | sort)
extra=$(comm -23 <(grep '\.a$' <<< "$in_all") <(echo "$needed") | tr '\n' ' ')
[ -z "$extra" ] || fail "a game-only build makes libraries neither program needs: $extra"

# Nothing is built: the check comes before anything the build would make.
if out=$(cmake --install "$tmp/build" --prefix "$tmp/prefix" 2>&1); then
  fail "the install without libpng succeeded:"$'\n'"$out"
fi
grep -q "libpng-dev" <<< "$out" || fail "the message does not name libpng-dev:"$'\n'"$out"
[ ! -e "$tmp/prefix" ] || fail "the stopped install wrote: $(find "$tmp/prefix" -type f)"
echo "a game-only build links only: $linked"
echo "$out"
