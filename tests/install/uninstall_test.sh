#!/usr/bin/env bash
# make uninstall after a staged install (DESTDIR): it removes exactly the
# files the install wrote, under the stage, and leaves the same paths
# outside the stage (a live system's packaged files) alone; it refuses, with
# a message and a failing status and without removing anything, when no
# install is recorded, when asked for another root than the recorded one,
# when a recorded file is no longer what the install wrote, and when the
# record names a file outside its root (a root that is the start of a
# sibling's name included), and when a recorded file's folder or one above
# it is a link that leads out of the root to a decoy tree of identical files
# (every decoy file keeps its checksum). An install refuses to write through
# such a link. The stage's name holds a space; the install is given it with
# a trailing slash and the uninstall without.
#
# Usage: uninstall_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
record=$build/install_record.txt
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
live=$tmp/live/usr   # the prefix, standing for a live system's /usr
stage="$tmp/st age"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
uninstall() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
    make -s --no-print-directory -C "$src" uninstall INSTALL_BUILD="$build" "$@"
}
# Every file under the scratch folder with its contents.
snapshot() {
  find "$tmp" -type f -exec sha256sum {} + | sort -k 2
}

rm -f "$record"
DESTDIR="$stage/" cmake --install "$build" --prefix "$live" > /dev/null
[ -f "$record" ] || fail "the install wrote no record"
mapfile -t staged < <(tail -n +2 "$record" | cut -c 67-)
[ ${#staged[@]} -ge 5 ] || fail "the record lists ${#staged[@]} files"
for path in "${staged[@]}"; do
  [ -f "$path" ] || fail "recorded but not installed: $path"
  case "$path" in "$stage$live"/*) ;; *) fail "recorded outside the stage: $path" ;; esac
  # The same path on the "live system", as a package would have put it.
  decoy=${path#"$stage"}
  mkdir -p "$(dirname "$decoy")"
  echo "packaged $decoy" > "$decoy"
done
# A file of someone else's beside the staged ones.
echo "another game" > "$stage$live/bin/other-game"
# A decoy tree outside the stage holding the same files at the same places.
mkdir -p "$tmp/decoy"
cp -a "$stage/." "$tmp/decoy/"

# An install through a link planted in a fresh stage writes nothing, there or
# in the decoy.
planted="$tmp/planted stage"
mkdir -p "$planted$live/share/doc"
ln -s "$tmp/decoy$live/share/doc/feltwick" "$planted$live/share/doc/feltwick"
cp "$record" "$tmp/record.kept"
decoy_before=$(find "$tmp/decoy" -type f -exec sha256sum {} + | sort -k 2)
if out=$(DESTDIR="$planted" cmake --install "$build" --prefix "$live" 2>&1); then
  fail "an install through a planted link succeeded:"$'\n'"$out"
fi
# CMake wraps its messages.
grep -qF "leads to $tmp/decoy$live/share/doc/feltwick, outside DESTDIR $planted" <<< "$(tr -s '[:space:]' ' ' <<< "$out")" ||
  fail "the refused install does not say why:"$'\n'"$out"
[ -z "$(find "$planted" -type f)" ] || fail "the refused install wrote files: $(find "$planted" -type f)"
[ "$(find "$tmp/decoy" -type f -exec sha256sum {} + | sort -k 2)" = "$decoy_before" ] ||
  fail "the refused install changed the decoy tree"
cmp -s "$record" "$tmp/record.kept" || fail "the refused install changed the record"
rm -rf "$planted" "$tmp/record.kept"
cp "$record" "$tmp/record.saved"
before=$(snapshot)

# Each refusal: what is changed first, the uninstall's DESTDIR (none: -),
# and the words its message must hold.
desktop=$(printf '%s\n' "${staged[@]}" | grep '\.desktop$')
outside="$tmp/live/usr/bin/feltwick"
cases=(
  "none|-|the recorded install went under $stage, not under / (make uninstall DESTDIR=$stage removes it)"
  "none|$tmp/elsewhere|the recorded install went under $stage, not under $tmp/elsewhere"
  "change|$stage|not the file make install wrote: $desktop"
  "outside|$stage|$record: $outside lies outside $stage"
  "sibling|${stage%?}|lies outside ${stage%?}"
  "linkdoc|$stage|the folder of $stage$live/share/doc/feltwick/LICENSE leads to $tmp/decoy$live/share/doc/feltwick, outside $stage"
  "linkusr|$stage|leads to $tmp/decoy$live/"
  "norecord|$stage|no install is recorded in $record"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r change destdir want <<< "$entry"
  cp "$tmp/record.saved" "$record"
  case "$change" in
    change) cp "$desktop" "$tmp/desktop.saved"; echo "Hidden=true" >> "$desktop" ;;
    outside) printf '%s  %s\n' "$(sha256sum "$outside" | cut -d' ' -f1)" "$outside" >> "$record" ;;
    norecord) rm "$record" ;;
    # The record of an install under a root that only starts the stage's name.
    sibling) sed -i "1s|.*|root ${stage%?}|" "$record" ;;
    # A folder of the stage, or its usr, made a link to the decoy's.
    linkdoc) mv "$stage$live/share/doc/feltwick" "$tmp/doc.saved"
             ln -s "$tmp/decoy$live/share/doc/feltwick" "$stage$live/share/doc/feltwick" ;;
    linkusr) mv "$stage$live" "$tmp/usr.saved"; ln -s "$tmp/decoy$live" "$stage$live" ;;
  esac
  args=()
  [ "$destdir" = - ] || args=(DESTDIR="$destdir")
  if out=$(uninstall "${args[@]}" 2>&1); then
    fail "[$change, DESTDIR=$destdir] uninstall succeeded:"$'\n'"$out"
  fi
  grep -qF -- "$want" <<< "$out" || fail "[$change, DESTDIR=$destdir] no '$want' in:"$'\n'"$out"
  grep -qF "nothing removed" <<< "$out" || fail "[$change] does not say nothing was removed:"$'\n'"$out"
  [ "$change" != change ] || cp "$tmp/desktop.saved" "$desktop"
  rm -f "$tmp/desktop.saved"
  case "$change" in
    linkdoc) rm "$stage$live/share/doc/feltwick"; mv "$tmp/doc.saved" "$stage$live/share/doc/feltwick" ;;
    linkusr) rm "$stage$live"; mv "$tmp/usr.saved" "$stage$live" ;;
  esac
  [ "$(snapshot)" = "$before" ] || fail "[$change, DESTDIR=$destdir] a refused uninstall changed files"
done

# The stage's own root, without the trailing slash the install was given.
cp "$tmp/record.saved" "$record"
rm "$tmp/record.saved"
before=$(snapshot)
out=$(uninstall DESTDIR="$stage" 2>&1) || fail "uninstall of the stage failed:"$'\n'"$out"
expected=$(grep -vF -f <(printf '  %s\n' "${staged[@]}") <<< "$before")
[ "$(snapshot)" = "$expected" ] || fail "uninstall did not remove exactly the staged files:"$'\n'"$(diff <(echo "$expected") <(snapshot))"
[ ! -e "$record" ] || fail "the record is still there after the uninstall"
echo "staged install of ${#staged[@]} files removed exactly; every refusal removed nothing"
