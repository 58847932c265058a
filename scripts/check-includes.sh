#!/usr/bin/env bash
# The layers of src/ as the includes must keep them: every quoted include
# points down (or within its own folder), never up.
#
#   state    <- physics <- rules <- ai        (each may use those left of it)
#   render, audio: state only, and the seam (platform/platform.h)
#   app: everything above and the seam; nothing in the core includes app/
#   app/input.h and platform/platform.h: nothing of the game
#   backends (platform/<name>/): the seam and its siblings, app/input.h and
#   the table's constants and helpers (state/table.h, state/helpers.h)
#
# Usage: check-includes.sh [SRC_DIR]. Prints each offending include and
# exits 1 when there is one.
set -euo pipefail

src=${1:-"$(dirname "$0")/../src"}
cd "$src"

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
    platform/*/*) echo "platform/ app/input.h state/table.h state/helpers.h" ;;
    *) echo "UNKNOWN" ;;
  esac
}

status=0
while IFS= read -r file; do
  file=${file#./}
  rules=$(allowed "$file")
  if [ "$rules" = UNKNOWN ]; then
    echo "$file: not in any layer (state, physics, rules, ai, render, audio, app, platform)" >&2
    status=1
    continue
  fi
  while IFS=: read -r line include; do
    ok=0
    for prefix in $rules; do
      case "$include" in "$prefix"*) ok=1 ;; esac
    done
    if [ $ok = 0 ]; then
      echo "src/$file:$line: includes \"$include\"; it may include only: ${rules:-nothing of the game}" >&2
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort)

if [ $status = 0 ]; then
  echo "includes keep the layers"
fi
exit $status
