#!/usr/bin/env bash
# Installs the Debian packages the game needs, by purpose:
#   install-deps.sh run      building and running the game (make run)
#   install-deps.sh install  the above, and what makes the icons (make install)
#   install-deps.sh test     everything the tests, the sanitizer and fuzz builds and the
#                            benchmarks need as well (make test; the default)
# Safe to run again: it installs only what is missing.
set -euo pipefail

purpose=${1:-test}

# The game: compiler, SDL2 with its text library, and the typeface the game
# is built with (cmake/Text.cmake).
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libx11-dev fonts-inter
)
case "$purpose" in
  run) ;;
  install) packages+=(libpng-dev) ;;
  test)
    packages+=(
      libpng-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-dev
      xvfb xauth xdotool imagemagick
      appstream
      fonts-open-sans fonts-noto-core fonts-cantarell fonts-liberation2
    )
    ;;
  *)
    echo "install-deps: unknown purpose '$purpose' (run, install or test)" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this system has no apt. Install these Debian packages (or their equivalents) by hand:" >&2
  echo "  ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "install-deps: not root and no sudo. Run as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
