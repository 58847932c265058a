#!/usr/bin/env bash
# make install: builds the game in its own tree and installs it under the
# prefix, staged under DESTDIR when one is given. The Makefile hands the
# paths over in the environment, so no shell ever parses them: a space is
# part of the path; a line break or another control byte is refused (the
# install record keeps one path a line), before anything is built.
#   FELTWICK_PREFIX (/usr/local), FELTWICK_DESTDIR, FELTWICK_INSTALL_BUILD
#   (build/install), FELTWICK_JOBS
set -euo pipefail

prefix=${FELTWICK_PREFIX:-/usr/local}
destdir=${FELTWICK_DESTDIR:-}
build=${FELTWICK_INSTALL_BUILD:-build/install}
jobs=${FELTWICK_JOBS:-2}

refuse() {
  echo "install: $*; nothing installed" >&2
  exit 1
}
for name in PREFIX DESTDIR INSTALL_BUILD; do
  case $name in PREFIX) value=$prefix ;; DESTDIR) value=$destdir ;; INSTALL_BUILD) value=$build ;; esac
  case $value in
    *[[:cntrl:]]*) refuse "$name holds a line break or another control byte: $(printf %q "$value")" ;;
  esac
done
case $prefix in
  /*) ;;
  *) refuse "PREFIX must be an absolute path, not '$prefix'" ;;
esac
# Relative to the checkout, as make sees it; the trailing slash dropped.
[ -z "$destdir" ] || destdir=$(realpath -m -s -- "$destdir")

cmake --preset install -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build" -j "$jobs"
DESTDIR=$destdir cmake --install "$build"
