#!/usr/bin/env bash
# The layers of src/ as the linker sees them: an object file of a layer
# refers only to symbols defined in the layers it may use (the same ones it
# may include, see check-includes.sh), and nothing below app/ names a live
# record (game, app, rng, or the old screen and computer parts): those are
# defined in app/ and handed down as parameters. Nor does anything below
# app/ define mutable data of its own (a global, a file's or a function's
# static: nm's b, B, d, D and u) but what is listed below with its reason
# (nothing, now); read-only tables of pointers (.data.rel.ro, which nm also
# calls d) are not mutable.
#
#   state    <- physics <- rules <- ai        (each may use those left of it)
#   render, audio: state only
#   app: everything
#
# Symbols defined in no object given (the C++ library, the platform seam's
# functions a backend defines) are not judged. An inline function emitted in
# several layers counts as defined in each of them.
#
# Usage: check-symbols.sh OBJECT... where each object's path holds
# .../src/<layer>/<file>.o; an argument may also be a ;-separated list of
# them, as CMake hands a target's objects to a test. Prints each offending
# reference and exits 1 when there is one (2 when an object cannot be read
# or placed in a layer).
set -euo pipefail

objects=()
for arg in "$@"; do
  IFS=';' read -ra list <<<"$arg"
  objects+=("${list[@]}")
done
set -- "${objects[@]}"

if [ $# = 0 ]; then
  echo "usage: check-symbols.sh OBJECT..." >&2
  exit 2
fi

NM=${NM:-nm}
live_records=" game app rng video screen computer "

# Mutable data that may stay below app/, as nm -C names it, each with why.
# A line: "symbol|reason".
mutable_allowed=(
)

# The layers an object of a layer may refer to.
allowed() {
  case "$1" in
    state) echo "state" ;;
    physics) echo "state physics" ;;
    rules) echo "state physics rules" ;;
    ai) echo "state physics rules ai" ;;
    render) echo "state render" ;;
    audio) echo "state audio" ;;
    app) echo "state physics rules ai render audio app" ;;
    *) echo "UNKNOWN" ;;
  esac
}

layer_of() {
  local path=$1
  case "$path" in
    */src/*) path=${path##*/src/} ;;
    *) echo ""; return ;;
  esac
  echo "${path%%/*}"
}

demangle() {
  if command -v c++filt >/dev/null 2>&1; then c++filt "$1"; else echo "$1"; fi
}

# Every defined global symbol and every reference, with the layer and the
# object: "symbol layer object".
defs=$(mktemp)
refs=$(mktemp)
mutable=$(mktemp)
trap 'rm -f "$defs" "$refs" "$mutable"' EXIT

for obj in "$@"; do
  layer=$(layer_of "$obj")
  if [ -z "$layer" ] || [ "$(allowed "$layer")" = UNKNOWN ]; then
    echo "$obj: not in a layer of src/ (state, physics, rules, ai, render, audio, app)" >&2
    exit 2
  fi
  if ! syms=$("$NM" -P "$obj" 2>/dev/null); then
    echo "$obj: $NM cannot read it" >&2
    exit 2
  fi
  # nm -P: "name type [value size]"; upper-case types but U are global
  # definitions (V and W weak ones, u unique globals).
  awk -v layer="$layer" -v obj="$obj" '$2 ~ /^[A-TV-Zu]$/ { print $1, layer, obj }' <<<"$syms" >>"$defs"
  awk -v layer="$layer" -v obj="$obj" '$2 == "U" { print $1, layer, obj }' <<<"$syms" >>"$refs"
  if [ "$layer" != app ]; then
    # nm -f sysv: "name|value|class|type|size|line|section".
    if ! table=$("$NM" -C -f sysv --defined-only "$obj" 2>/dev/null); then
      echo "$obj: $NM cannot list its sections" >&2
      exit 2
    fi
    awk -F'|' -v obj="$obj" '
        NF >= 7 {
          name = $1; cls = $3; section = $7
          gsub(/^ +| +$/, "", name); gsub(/ /, "", cls); gsub(/ /, "", section)
          if (cls !~ /^[bBdDu]$/ || section ~ /^\.data\.rel\.ro/) next
          # What the sanitizers add beside each global, not data of the game.
          if (name ~ /^(__odr_asan|_+asan_|__sancov)/) next
          # A section of its own per inline static (.bss._ZZ...): named by its kind.
          if (section ~ /^\.t?bss/) section = ".bss"; else if (section ~ /^\.t?data/) section = ".data"
          print obj "|" name "|" section
        }' <<<"$table" >>"$mutable"
  fi
done

status=0
report() {
  echo "$1" >&2
  status=1
}

# A live record defined below app/ would be read there without a reference.
while read -r sym layer obj; do
  if [ "$layer" != app ] && [[ $live_records == *" $sym "* ]]; then
    report "src/${obj##*/src/}: defines the live record '$sym'; only app/ may"
  fi
done <"$defs"

while read -r sym layer obj; do
  name=${obj##*/src/}
  if [ "$layer" != app ] && [[ $live_records == *" $sym "* ]]; then
    report "src/$name: refers to the live record '$sym'; below app/ it is handed in"
    continue
  fi
  where=$(awk -v s="$sym" '$1 == s { print $2 }' "$defs" | sort -u)
  [ -z "$where" ] && continue
  ok=0
  for l in $where; do
    for a in $(allowed "$layer"); do
      [ "$l" = "$a" ] && ok=1
    done
  done
  if [ $ok = 0 ]; then
    report "src/$name: refers to '$(demangle "$sym")', defined in $(echo $where | tr ' ' ','); $layer may use only: $(allowed "$layer")"
  fi
done <"$refs"

# Mutable data below app/ is state no record holds: it is shared by every
# caller, a test's records and the live ones alike.
while IFS='|' read -r obj sym section; do
  listed=0
  for entry in "${mutable_allowed[@]+"${mutable_allowed[@]}"}"; do
    [ "${entry%%|*}" = "$sym" ] && listed=1
  done
  [ $listed = 1 ] && continue
  report "src/${obj##*/src/}: defines mutable data '$sym' ($section); below app/ it belongs in a record handed in"
done <"$mutable"

if [ $status = 0 ]; then
  echo "objects keep the layers: $# objects, no reference up, no live record and no mutable data below app/"
fi
exit $status
