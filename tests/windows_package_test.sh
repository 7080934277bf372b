#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# On the X server of DISPLAY, in a Wine prefix of its own: the installer installs silently into
# Program Files\Solmira with a Start-menu entry and an uninstaller in the list of programs; the
# installed program and the unpacked portable archive each start on their own (no Qt or compiler
# on Wine's search path) and reach the ready state; the installed one, driven with the mouse and
# the keyboard, shows the Linux program's times and hands the map address to the browser; the
# uninstaller removes everything.
#   windows_package_test.sh SETUP.exe ARCHIVE.zip MAP_BASE_ADDRESS
set -eu
setup=$1
archive=$2
map_base=$3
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
for f in solmira.exe solmira-tabella.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll platforms/qwindows.dll imageformats/qjpeg.dll \
         imageformats/qgif.dll styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll \
         libwinpthread-1.dll liblibnova.dll LICENSE.txt NOTICE.txt licenses/Qt.txt licenses/libnova-COPYING.txt \
         DATA-ATTRIBUTION.md Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Solmira*' | grep -q . || fail "no Start-menu entry"
grep -q 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || fail "no uninstaller in the list of programs"
echo "installed: $(ls "$dir" | tr '\n' ' ')"

# Starts a program and reads the screen until its window shows the ready state.
start() {
  (cd "$(dirname "$1")" && wine "$(basename "$1")") >"$work/run.log" 2>&1 &
  if ! sh "$here/window_ready.sh" "$work" 400; then
    cat "$work/run.log"; fail "$1 did not reach its ready state"
  fi
}
stop() {
  wineserver -k 2>/dev/null || true
  sleep 1
}

# The browser Wine hands addresses to: one that writes them down.
printf '#!/bin/sh\necho "$1" >>"%s/opened.txt"\n' "$work" >"$work/browser.sh"
chmod +x "$work/browser.sh"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /t REG_SZ /d "$work/browser.sh" /f >/dev/null 2>&1

# Mouse and keyboard on the window's controls, by their names in the layout; with no window
# manager the client area is where the layout puts it.
. "$here/window_layout.sh"
rect() { eval "echo \$${1}_x \$${1}_y \$${1}_w \$${1}_h"; }
click() {
  set -- $(rect "$1")
  xdotool mousemove $((client_x + $1 + $3 / 2)) $((client_y + $2 + $4 / 2)) click 1
  sleep 0.3
}
field() { click "$1"; xdotool key End BackSpace BackSpace BackSpace BackSpace; xdotool type --delay 60 "$2"; sleep 0.2; }
# A time label read back from the screen.
read_time() {
  set -- $(rect "$1")
  import -window root "$work/times.png"
  convert "$work/times.png" -crop "$3x$4+$((client_x + $1))+$((client_y + $2))" +repage -resize 300% -colorspace Gray "$work/time.png"
  tesseract "$work/time.png" - --psm 7 -c tessedit_char_whitelist=0123456789: 2>/dev/null | tr -d ' \n'
}

start "$dir/solmira.exe"
echo "the installed program reaches its ready state"
field Txt_giorno 21
field Txt_mese 06
field txt_anno 2025
click cmb_paesi
xdotool type --delay 60 "roma (rm)"
xdotool key Escape
sleep 0.3
click Cmd_calcola
sleep 1.5
# ROMA (RM), 21 June 2025, as the Linux program's window tests pin them.
times="$(read_time lbl_sorge) $(read_time lbl_mezz) $(read_time lbl_tram)"
echo "times shown: $times"
[ "$times" = "04:35 12:12 19:49" ] || fail "the installed program shows other times than the Linux program"
click cmd_mappa
tries=50
while [ ! -s "$work/opened.txt" ] && [ "$tries" -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
want="$map_base/viamichelin/ita/dyn/controller/mapPerformPage?expressMap=false&act=&strAddress=&strLocation=ROMA%20&strCP=&strCountry=612&productId=&x=0&y=0"
[ "$(cat "$work/opened.txt" 2>/dev/null)" = "$want" ] || fail "the browser was handed: $(cat "$work/opened.txt" 2>/dev/null)"
echo "the map address reaches the browser"
stop

mkdir "$work/portable"
(cd "$work/portable" && unzip -q "$archive")
start "$(ls "$work"/portable/*/solmira.exe)"
echo "the portable program reaches its ready state"
stop

wine "$dir/Uninstall.exe" /S
wineserver -w
sleep 2
wineserver -w
[ ! -e "$dir" ] || fail "left after uninstalling: $(cd "$dir" && find . | head)"
! find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Solmira*' | grep -q . || fail "Start-menu entry left"
! grep -q 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || fail "uninstaller entry left"
echo "windows packages ok"
