#!/usr/bin/env bash
# The include check on small trees, one per case: each tree planted with
# the includes of its case, the check run on it, its exit status and its
# report compared with what the case expects.
#
# Usage: cases.sh CHECK_SCRIPT
set -uo pipefail

check_script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
cases=0

# case_ NAME STATUS EXPECTED [PATH CONTENT]...
# EXPECTED: the lines the report must hold, separated by "|"; CONTENT:
# the file's text, "\n" between lines.
case_() {
  local name=$1 want=$2 expected=$3
  shift 3
  local tree="$scratch/$cases"
  cases=$((cases + 1))
  mkdir -p "$tree"
  while [ $# -gt 0 ]; do
    mkdir -p "$(dirname "$tree/$1")"
    printf '%b\n' "$2" > "$tree/$1"
    shift 2
  done
  local out status
  out=$(bash "$check_script" "$tree" 2>&1)
  status=$?
  local wrong=""
  [ "$status" = "$want" ] || wrong="exit status $status, not $want"
  local line lines
  IFS='|' read -ra lines <<< "$expected"
  for line in "${lines[@]}"; do
    grep -qF -- "$line" <<< "$out" || wrong="${wrong:+$wrong; }no line '$line'"
  done
  if [ -n "$wrong" ]; then
    echo "FAIL $name: $wrong; the report:"
    sed 's/^/    /' <<< "$out"
    failed=$((failed + 1))
  else
    echo "ok   $name"
  fi
}

# ---- Trees that keep the layers -------------------------------------------
case_ "downward, sibling, system and commented-out includes pass" 0 "includes keep the layers" \
  state/state.h '#pragma once\n#include <cstdint>' \
  physics/physics.cpp '#include "physics/physics.h"\n#include "state/state.h"\n#include "state/a..b.h"\n#include <cmath>' \
  physics/physics.h '#include <state/state.h>\n// #include "app/game.h" went away' \
  render/draw.inl '#include "state/table.h"\n#include "platform/platform.h"' \
  app/game.cpp '#include "render/render.h"\n#include "ai/computer.h"\n#include <SDL.h>' \
  platform/sdl/window.cpp '#  include "platform/platform.h"\n#include "app/input.h"' \
  platform/web/shell.html '<!doctype html>'

# ---- Upward includes, in every spelling and every file ----------------------
case_ "upward quoted includes" 1 \
  'src/physics/upward.h:2: includes "app/game.h"|src/platform/sdl/window.cpp:1: includes "render/render.h"|src/render/scene.cpp:1: includes "physics/physics.h"' \
  physics/upward.h '#include "state/state.h"\n#include "app/game.h"' \
  platform/sdl/window.cpp '#include "render/render.h"' \
  render/scene.cpp '#include "physics/physics.h"'

case_ "upward angle-bracket includes" 1 \
  'src/physics/motion.cpp:1: includes <app/game.h>|src/state/table.h:2: includes <render/render.h>' \
  physics/motion.cpp '#include <app/game.h>' \
  state/table.h '#pragma once\n  #  include   <render/render.h>'

case_ "#import and #include_next" 1 \
  'src/platform/mac/window.mm:1: includes "render/render.h"|src/audio/voice.h:1: includes <ai/computer.h>' \
  platform/mac/window.mm '#import "render/render.h"' \
  audio/voice.h '#include_next <ai/computer.h>'

exts="h hpp hh hxx cpp cc cxx c inl ipp tpp ixx cppm mm m S in rc"
files=() report=""
for ext in $exts ""; do
  files+=("state/upward${ext:+.$ext}" '#include "app/game.h"')
  report="$report|src/state/upward${ext:+.$ext}:1: includes \"app/game.h\""
done
case_ "files of every extension, and none" 1 "${report#|}" "${files[@]}"

case_ "a relative include of another folder" 1 \
  'src/rules/referee.cpp:1: includes "referee.h"' \
  rules/referee.cpp '#include "referee.h"'

# ---- Climbing with ".." -----------------------------------------------------
case_ "paths that climb, even to a folder below" 1 \
  'src/physics/a.cpp:1: includes "../state/state.h": no include may climb|src/ai/b.cpp:1: includes <../app/game.h>: no include may climb|src/app/c.cpp:1: includes "app/../app/game.h": no include may climb|src/render/d.cpp:1: includes "..\\state\\state.h": no include may climb' \
  physics/a.cpp '#include "../state/state.h"' \
  ai/b.cpp '#include <../app/game.h>' \
  app/c.cpp '#include "app/../app/game.h"' \
  render/d.cpp '#include "..\\\\state\\\\state.h"'

# ---- Files outside the layers -----------------------------------------------
case_ "a file in no layer" 1 \
  'src/net/socket.cpp: not in any layer|src/main.cpp: not in any layer' \
  net/socket.cpp '#include <cstdint>' \
  main.cpp '// nothing'

echo "$((cases - failed)) of $cases cases as expected"
[ "$failed" = 0 ]
