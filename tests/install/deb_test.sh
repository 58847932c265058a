#!/usr/bin/env bash
# The Debian package make deb built: lintian passes it with no error, no
# warning and no unexplained info tag (an accepted one is overridden, with
# its reason, in debian/feltwick.lintian-overrides); its fields; exactly the
# files a game's package holds, where Debian wants them; and, unpacked, a
# program that prints the package's version, a valid desktop entry and
# metainfo, a manual of that version and the licences of the game and of the
# typeface built into it, as LICENSE has them. The package's build ran the
# core's suite in dh_auto_test (its log beside the package says so), and the
# package's autopkgtest script passes on the unpacked program.
#
# Usage: deb_test.sh DEB VERSION APP_ID ICON_SIZES LICENSE
set -euo pipefail
deb=$1
version=$2
app=$3
read -r -a sizes <<< "$4"
license=$5
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -f "$deb" ] || fail "no package at $deb (make deb builds it)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Pedantic tags are shown, not held against the package.
status=0
lintian --fail-on error,warning,info --display-info --pedantic "$deb" > "$tmp/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$tmp/lintian" || true
[ $status = 0 ] && ! grep -q '^[EWI]: ' "$tmp/lintian" ||
  fail "lintian reports errors, warnings or info tags (status $status)"
echo "lintian: no error, warning or info tag"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), the game's $version"
[ "$(field Section)" = games ] || fail "section $(field Section)"
inter=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' fonts-inter)
[ "$(field Built-Using)" = "$inter" ] || fail "Built-Using is '$(field Built-Using)', not '$inter'"

# Every file and link, nothing else (no bin/, no second licence, no tool).
expected=(
  usr/games/feltwick
  usr/share/applications/$app.desktop
  usr/share/doc/feltwick/changelog.gz
  usr/share/doc/feltwick/copyright
  usr/share/man/man6/feltwick.6.gz
  usr/share/metainfo/$app.metainfo.xml
)
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/feltwick.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) \
     <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort) ||
  fail "the package's files differ from the expected ones (< expected, > in the package)"

build_log=${deb%.deb}.build
[ -f "$build_log" ] || fail "no build log at $build_log (make deb writes it)"
grep -q "dh_auto_test" "$build_log" || fail "the package's build ran no dh_auto_test"
grep -q "feltwick_tests --gtest_brief=1" "$build_log" && grep -q "^\[  PASSED  \] [0-9]* tests\?\.\?" "$build_log" ||
  fail "the core's suite did not run and pass in dh_auto_test"
echo "the core's suite in dh_auto_test: $(grep -m1 "^\[  PASSED  \]" "$build_log")"

dpkg -x "$deb" "$tmp/root"
root=$tmp/root
[ -x "$root/usr/games/feltwick" ] || fail "/usr/games/feltwick is not executable"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/games/feltwick" --version)
[ "$(head -1 <<< "$out")" = "feltwick $version" ] || fail "feltwick --version says: $out"
# It sends the reader to the licences where the package keeps them.
grep -qF "in its /usr/share/doc/feltwick/copyright file." <<< "$out" ||
  fail "feltwick --version does not name the package's copyright file: $out"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the metainfo does not validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the metainfo has no release $version"
zcat "$root/usr/share/man/man6/feltwick.6.gz" | grep -q "^\.TH FELTWICK 6 \"[0-9-]*\" \"Feltwick $version\"" ||
  fail "the manual is not dated or not of version $version"
for size in "${sizes[@]}"; do
  # The PNG signature, then the width and height as big-endian words.
  head=$(od -An -tx1 -N24 "$root/usr/share/icons/hicolor/${size}x${size}/apps/feltwick.png" | tr -d ' \n')
  want=$(printf '89504e470d0a1a0a%16s%08x%08x' "" "$size" "$size")
  [ "${head:0:16}${head:32:16}" = "${want:0:16}${want:32:16}" ] ||
    fail "the ${size} px icon is not a $size x $size PNG ($head)"
done
copyright=$root/usr/share/doc/feltwick/copyright
for words in "Copyright: 2026 The Feltwick developers" "2016-2022 The Inter Project Authors"; do
  grep -qF "$words" "$copyright" || fail "the copyright file lacks '$words'"
done
# Each licence's text as LICENSE has it: a paragraph's lines unindented,
# its "." lines blank.
paragraph() {
  sed -n "/^License: $1\$/,/^\$/{/^ /p}" "$copyright" | sed -e 's/^ //' -e 's/^\.$//'
}
diff <(paragraph Expat) <(sed -n '/^Permission is hereby granted/,/^WITH THE SOFTWARE/{p;/^WITH THE SOFTWARE/q}' "$license") ||
  fail "the copyright file's Expat text is not the MIT License of LICENSE"
diff <(paragraph OFL-1.1) <(sed -n '/^This Font Software is licensed/,$p' "$license") ||
  fail "the copyright file's OFL-1.1 text is not the one of LICENSE"
# The autopkgtest, as autopkgtest runs it, on the unpacked program.
FELTWICK_PROGRAM="$root/usr/games/feltwick" FELTWICK_VERSION="$version" \
  sh "$(dirname "$license")/debian/tests/starts-on-xvfb" || fail "the autopkgtest starts-on-xvfb failed"
echo "$deb: $(dpkg-deb -c "$deb" | awk '$1 !~ /^d/' | wc -l) files as expected, version $version"
