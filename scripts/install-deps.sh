#!/usr/bin/env bash
# Installs the Debian packages the game needs, by purpose:
#   install-deps.sh run      building and running the game (make run)
#   install-deps.sh install  the above, and what makes the icons (make install)
#   install-deps.sh deb      the above, and what builds and checks the Debian package (make deb)
#   install-deps.sh test     everything the tests, the sanitizer and fuzz builds and the
#                            benchmarks need as well (make test; the default)
# Safe to run again: it installs only what is missing.
set -euo pipefail

purpose=${1:-test}

# The game: compiler, SDL2, and the text rasteriser and typeface the game
# is built with (cmake/Text.cmake).
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libstb-dev fonts-inter
)
# The Debian package's build (debian/control) and its checks.
packaging=(debhelper dpkg-dev lintian appstream desktop-file-utils)
case "$purpose" in
  run) ;;
  install) packages+=(libpng-dev) ;;
  deb) packages+=(libpng-dev libgtest-dev "${packaging[@]}") ;;
  test)
    packages+=(
      libpng-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-dev
      xvfb xauth xdotool imagemagick
      # A window manager that frames the game window (its first place on the screen).
      openbox
      # The packaging and the checks of what it installs.
      "${packaging[@]}" ninja-build
      # xrdb sets a desktop's scale on a test's X server; wrestool reads the exe's resources.
      x11-xserver-utils icoutils
      # The faces face_fit measures against the game's own.
      fonts-open-sans fonts-noto-core fonts-cantarell fonts-liberation2
      # The Windows build and its run under Wine.
      g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64
      # The ARM64 Linux build and its run under user-mode emulation.
      g++-aarch64-linux-gnu qemu-user
      # The web build and the browser it is played in.
      emscripten nodejs chromium-headless-shell
    )
    # npm comes with some builds of nodejs; Debian's own is a separate package.
    if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
    ;;
  *)
    echo "install-deps: unknown purpose '$purpose' (run, install, deb or test)" >&2
    exit 2
    ;;
esac

# The browser test's driver, pinned by tests/web/package-lock.json. It
# downloads no browser: the test runs the system's.
install_browser_driver() {
  local dir
  [ "$purpose" = test ] || return 0
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  [ -f "$dir/package-lock.json" ] || return 0
  if [ -f "$dir/node_modules/.package-lock.json" ] &&
     [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ]; then
    return 0
  fi
  echo "install-deps: npm ci in tests/web"
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund)
}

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
  install_browser_driver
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
install_browser_driver
