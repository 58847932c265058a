#!/usr/bin/env bash
# make install and make uninstall hand PREFIX, DESTDIR and the build folder
# to the shell and to CMake as they are: a space stays inside its one path,
# a trailing slash is dropped, make's own $(...) is not expanded, and a line
# break is refused before anything runs, so no line of it is ever run as a
# command. CMake is a stand-in here that writes down its arguments and the
# DESTDIR it was given.
#
# Usage: install_quoting_test.sh SOURCE_DIR
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mkdir "$tmp/bin"
cat > "$tmp/bin/cmake" <<'STUB'
#!/usr/bin/env bash
{ printf 'DESTDIR=[%s]' "${DESTDIR-}"; printf ' [%s]' "$@"; echo; } >> "$CMAKE_LOG"
STUB
chmod +x "$tmp/bin/cmake"
run() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL PATH="$tmp/bin:$PATH" CMAKE_LOG="$tmp/log" \
    make -s --no-print-directory -C "$src" "$@"
}
pwned=$tmp/PWNED
build="$tmp/the build"

# Honoured: what CMake is given to configure with and to install under.
while IFS='|' read -r prefix destdir configured installed; do
  rm -f "$tmp/log"
  out=$(run install PREFIX="$prefix" DESTDIR="$destdir" INSTALL_BUILD="$build" 2>&1) ||
    fail "[PREFIX=$prefix DESTDIR=$destdir] install failed:"$'\n'"$out"
  grep -qF "] [--preset] [install] [-B] [$build] [-DCMAKE_INSTALL_PREFIX=$configured]" "$tmp/log" ||
    fail "[PREFIX=$prefix] not configured with the prefix '$configured':"$'\n'"$(cat "$tmp/log")"
  grep -qxF "DESTDIR=[$installed] [--install] [$build]" "$tmp/log" ||
    fail "[DESTDIR=$destdir] not installed under '$installed':"$'\n'"$(cat "$tmp/log")"
done <<CASES
/opt/my dir|$tmp/st age/|/opt/my dir|$tmp/st age
/usr/local|$tmp/st age//|/usr/local|$tmp/st age
/opt/\$(shell touch $pwned)|$tmp/stage|/opt/\$(shell touch $pwned)|$tmp/stage
CASES
[ ! -e "$pwned" ] || fail "make expanded a \$(shell ...) in PREFIX"

# Refused, with nothing run: a line break in any of them.
nl=$'\n'
for entry in "PREFIX=/opt/x${nl}touch $pwned" "DESTDIR=$tmp/st${nl}touch $pwned" \
             "INSTALL_BUILD=$tmp/b${nl}touch $pwned"; do
  name=${entry%%=*}
  rm -f "$tmp/log"
  if out=$(run install "$entry" 2>&1); then fail "[$name with a line break] install succeeded:"$'\n'"$out"; fi
  grep -qF "install: $name holds a line break" <<< "$out" || fail "[$name] refused without saying why:"$'\n'"$out"
  [ ! -e "$tmp/log" ] || fail "[$name] CMake ran: $(cat "$tmp/log")"
  [ ! -e "$pwned" ] || fail "[$name] a line of it ran as a command"
done
if out=$(run uninstall "DESTDIR=$tmp/st${nl}touch $pwned" INSTALL_BUILD="$build" 2>&1); then
  fail "uninstall with a line break in DESTDIR succeeded:"$'\n'"$out"
fi
[ ! -e "$pwned" ] || fail "[uninstall] a line of DESTDIR ran as a command"
echo "install and uninstall: paths with spaces honoured, line breaks refused, nothing run"
