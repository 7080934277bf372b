#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# On the X server of DISPLAY, in a Wine prefix of its own: the installer installs silently into
# Program Files\Solmira with a Start-menu entry and an uninstaller in the list of programs; the
# installed program and the unpacked portable archive each start on their own (no Qt or compiler
# on Wine's search path) and reach the ready state; the uninstaller removes everything.
#   windows_package_test.sh SETUP.exe ARCHIVE.zip
set -eu
setup=$1
archive=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
wineboot -i >/dev/null 2>&1
fail() { echo "$*"; exit 1; }

wine "$setup" /S
wineserver -w
dir="$WINEPREFIX/drive_c/Program Files/Solmira"
for f in solmira.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll imageformats/qjpeg.dll \
         imageformats/qgif.dll styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll \
         libwinpthread-1.dll LICENSE.txt NOTICE.txt licenses/Qt.txt DATA-ATTRIBUTION.md Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Solmira*' | grep -q . || fail "no Start-menu entry"
grep -q 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || fail "no uninstaller in the list of programs"
echo "installed: $(ls "$dir" | tr '\n' ' ')"

# Starts a program and reads the screen until its window shows the ready state.
ready() {
  (cd "$(dirname "$1")" && wine "$(basename "$1")") >"$work/run.log" 2>&1 &
  if ! sh "$here/window_ready.sh" "$work" 400; then
    cat "$work/run.log"; fail "$1 did not reach its ready state"
  fi
  wineserver -k 2>/dev/null || true
  sleep 1
}
ready "$dir/solmira.exe"
echo "the installed program reaches its ready state"

mkdir "$work/portable"
(cd "$work/portable" && unzip -q "$archive")
ready "$(ls "$work"/portable/*/solmira.exe)"
echo "the portable program reaches its ready state"

wine "$dir/Uninstall.exe" /S
wineserver -w
sleep 2
wineserver -w
[ ! -e "$dir" ] || fail "left after uninstalling: $(cd "$dir" && find . | head)"
! find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Solmira*' | grep -q . || fail "Start-menu entry left"
! grep -q 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || fail "uninstaller entry left"
echo "windows packages ok"
