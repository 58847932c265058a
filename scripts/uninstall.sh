#!/usr/bin/env bash
# make uninstall: removes the files that the last make install wrote, as
# its record lists them (cmake/InstallRecord.cmake), and nothing else.
#
# Usage: uninstall.sh RECORD [ROOT]
#   ROOT is the DESTDIR the uninstall is meant for (/ without one). It must
#   be the root the recorded install wrote under. Nothing is removed unless
#   every recorded file that still exists holds what the install wrote: a
#   file put at one of those paths by anything else (a package, another
#   install) is left alone, and so is every other file. Nor is anything
#   removed when a recorded file's folder, or one above it, is a link that
#   leads out of ROOT (a stage's usr made a link to the live /usr): the
#   files there are another tree's, however alike.
set -euo pipefail

record=${1:?usage: uninstall.sh RECORD [ROOT]}
root=$(realpath -m -s -- "${2:-/}")

refuse() {
  echo "uninstall: $*; nothing removed" >&2
  exit 1
}

[ -f "$record" ] || refuse "no install is recorded in $record (make install writes it)"

IFS= read -r first < "$record" || true
recorded=${first#root }
if [ "$recorded" = "$first" ] || [ -z "$recorded" ]; then
  refuse "$record does not name the root its install wrote under"
fi
if [ "$recorded" != "$root" ]; then
  if [ "$recorded" = / ]; then hint="make uninstall without DESTDIR"; else hint="make uninstall DESTDIR=$recorded"; fi
  refuse "the recorded install went under $recorded, not under $root ($hint removes it)"
fi

prefix=$root
[ "$prefix" = / ] || prefix="$root/"
# Where the root really is; without it no recorded file is there either.
real_root=$(realpath -e -- "$root" 2>/dev/null) || real_root=
paths=()
changed=()
while read -r hash path; do
  case "$path" in
    /*) ;;
    *) refuse "$record: '$path' is not an absolute path" ;;
  esac
  case "$path" in
    "$prefix"*) ;;
    *) refuse "$record: $path lies outside $root" ;;
  esac
  case "/$path/" in
    */../* | */./*) refuse "$record: $path is not a plain path" ;;
  esac
  folder=$(dirname -- "$path")
  if [ "$real_root" != / ] && real=$(realpath -e -- "$folder" 2>/dev/null); then
    case "$real/" in
      "$real_root/"*) ;;
      *) refuse "$record: the folder of $path leads to $real, outside $root" ;;
    esac
  fi
  if [ -e "$path" ] || [ -L "$path" ]; then
    if [ -L "$path" ] || [ ! -f "$path" ] ||
       [ "$(sha256sum -- "$path" | cut -d' ' -f1)" != "$hash" ]; then
      changed+=("$path")
    elif [ ! -w "$(dirname -- "$path")" ]; then
      refuse "no permission to remove $path (uninstall as the user who installed)"
    else
      paths+=("$path")
    fi
  fi
done < <(tail -n +2 -- "$record")

if [ ${#changed[@]} -gt 0 ]; then
  printf 'uninstall: not the file make install wrote: %s\n' "${changed[@]}" >&2
  refuse "${#changed[@]} recorded file(s) changed since the install"
fi

for path in "${paths[@]}"; do
  echo "Removing $path"
  rm -f -- "$path"
done
rm -f -- "$record"
echo "uninstall: removed ${#paths[@]} file(s) under $root"
