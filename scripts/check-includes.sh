#!/usr/bin/env bash
# The layers of src/ as the includes must keep them: every include of the
# game's own files points down (or within its own folder), never up.
#
#   state    <- physics <- rules <- ai        (each may use those left of it)
#   render, audio: state only, and the seam (platform/platform.h)
#   app: everything above and the seam; nothing in the core includes app/
#   app/input.h and platform/platform.h: nothing of the game
#   backends (platform/<name>/): the seam and its siblings, app/input.h and
#   the table's constants and helpers and the screen places input agrees on
#   (state/table.h, state/helpers.h, state/layout.h)
#
# Every file under src/ is read, whatever its name ends in. A quoted
# include must name one of the game's files from src/; an angle-bracket
# include that names one of the game's folders counts as one of them; no
# include may climb with "..".
#
# Usage: check-includes.sh [SRC_DIR]. Prints each offending include and
# exits 1 when there is one.
set -euo pipefail

src=${1:-"$(dirname "$0")/../src"}
cd "$src"

layers="state physics rules ai render audio app platform"

# What a file may include, by its place: a list of allowed prefixes.
allowed() {
  case "$1" in
    app/input.h | platform/platform.h) echo "" ;;
    state/*) echo "state/" ;;
    physics/*) echo "state/ physics/" ;;
    rules/*) echo "state/ physics/ rules/" ;;
    ai/*) echo "state/ physics/ rules/ ai/" ;;
    render/*) echo "state/ render/ platform/platform.h" ;;
    audio/*) echo "state/ audio/ platform/platform.h" ;;
    app/*) echo "state/ physics/ rules/ ai/ render/ audio/ app/ platform/platform.h" ;;
    platform/*/*) echo "platform/ app/input.h state/table.h state/helpers.h state/layout.h" ;;
    *) echo "UNKNOWN" ;;
  esac
}

# Whether an angle-bracket include names one of the game's folders.
ours() {
  local layer
  for layer in $layers; do
    case "$1" in "$layer"/*) return 0 ;; esac
  done
  return 1
}

status=0
while IFS= read -r -d '' file; do
  file=${file#./}
  rules=$(allowed "$file")
  if [ "$rules" = UNKNOWN ]; then
    echo "src/$file: not in any layer (${layers// /, })" >&2
    status=1
    continue
  fi
  # line:delimiter:path for every #include, #include_next and #import.
  while IFS=: read -r line delim include; do
    if [ "$delim" = "<" ]; then shown="<$include>"; else shown="\"$include\""; fi
    include=${include//\\//}
    case "/$include/" in
      */../*)
        echo "src/$file:$line: includes $shown: no include may climb with \"..\"" >&2
        status=1
        continue ;;
    esac
    if [ "$delim" = "<" ] && ! ours "$include"; then continue; fi
    ok=0
    for prefix in $rules; do
      case "$include" in "$prefix"*) ok=1 ;; esac
    done
    if [ $ok = 0 ]; then
      echo "src/$file:$line: includes $shown; it may include only: ${rules:-nothing of the game}" >&2
      status=1
    fi
  done < <(grep -naE '^[[:space:]]*#[[:space:]]*(include|include_next|import)[[:space:]]*["<]' "$file" |
           sed -E 's/^([0-9]+):[^"<]*([<"])([^">]*)[">].*/\1:\2:\3/')
done < <(find . -type f -print0 | sort -z)

if [ $status = 0 ]; then
  echo "includes keep the layers"
fi
exit $status
