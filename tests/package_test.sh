#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, unpacks it into a scratch root, checks what it holds and starts the program
# from there, on the offscreen platform and on a virtual X server.
#   package_test.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" -G DEB >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/solmira_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6widgets6 libqt6gui6 libqt6core6 fonts-dejavu-core; do
  echo "$depends" | grep -q "$need" || { echo "missing dependency $need"; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/solmira usr/bin/solmira-tabella usr/share/applications/solmira.desktop usr/share/icons/hicolor/32x32/apps/solmira.png \
         usr/share/doc/solmira/copyright usr/share/doc/solmira/NOTICE usr/share/doc/solmira/DATA-ATTRIBUTION.md; do
  [ -f "$root/$f" ] || { echo "missing $f"; exit 1; }
done
# The copyright file is in Debian's machine-readable format and names the data's licence.
head -n 1 "$root/usr/share/doc/solmira/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
grep -q '^License: CC-BY-4.0' "$root/usr/share/doc/solmira/copyright"
grep -q '^Icon=solmira$' "$root/usr/share/applications/solmira.desktop"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root/usr/share/applications/solmira.desktop"
fi

# Polls a condition, a tenth of a second at a time, for at most $1 tenths.
wait_for() {
  tries=$1
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    tries=$((tries - 1))
    sleep 0.1
  done
  return 1
}

# Without a window system: the program starts, takes its lock and keeps running.
mkdir -m 700 "$work/run"
XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen "$root/usr/bin/solmira" >"$work/out.log" 2>&1 &
pid=$!
if ! wait_for 150 test -f "$work/run/solmira.lock"; then
  echo "no instance lock"; kill "$pid" 2>/dev/null; cat "$work/out.log"; exit 1
fi
kill -0 "$pid" 2>/dev/null || { echo "the program ended before it was stopped"; cat "$work/out.log"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true

# On a real X server the window reaches its ready state (the screen is read until it shows, for
# 20 seconds at most).
if command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1; then
  rm -f "$work/run/solmira.lock"
  XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    sh -c "'$root/usr/bin/solmira' & pid=\$!; sh '$(dirname "$0")/window_ready.sh' '$work' 200; rc=\$?; kill \$pid; exit \$rc" \
    >"$work/x.log" 2>&1 \
    || { cat "$work/x.log"; echo "the window did not reach its ready state"; exit 1; }
  cat "$work/x.log"
fi
echo "package ok"
