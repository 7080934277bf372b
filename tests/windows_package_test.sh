#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# On the X server of DISPLAY, in a Wine prefix of its own: the installer installs silently into
# Program Files\Solmira with a Start-menu entry and an uninstaller in the list of programs; the
# program started from its Start-menu entry, from its file and from the unpacked portable archive
# (no Qt or compiler on Wine's search path) reaches the ready state; the one started from the
# Start menu, driven with the mouse and the keyboard, shows the Linux program's times and hands
# the map address to the browser; the installed console tool writes into a file the same bytes
# as the Linux one; the uninstaller removes everything, and of the user's profile what the program
# wrote there and nothing of anyone else's.
#   windows_package_test.sh SETUP.exe ARCHIVE.zip MAP_BASE_ADDRESS LINUX_CONSOLE_TOOL
set -eu
setup=$1
archive=$2
map_base=$3
linux_tool=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
# No menu entries on the host's desktop for what is installed in the prefix.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
wineboot -i >/dev/null 2>&1
fail() { echo "$*"; exit 1; }

dir="$WINEPREFIX/drive_c/Program Files/Solmira"
install() {
  wine "$setup" /S
  wineserver -w
}
# The uninstaller copies itself away and goes on from there.
uninstall() {
  wine "$dir/Uninstall.exe" /S
  wineserver -w
  sleep 2
  wineserver -w
}

install
for f in solmira.exe solmira-tabella.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll Qt6Network.dll tls/qschannelbackend.dll platforms/qwindows.dll imageformats/qjpeg.dll \
         imageformats/qgif.dll styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll \
         libwinpthread-1.dll liblibnova.dll LICENSE.txt NOTICE.txt licenses/Qt.txt licenses/libnova-COPYING.txt \
         licenses/zlib-LICENSE.txt DATA-ATTRIBUTION.md Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
entry=$(find "$WINEPREFIX/drive_c" -name 'Solmira - Orari del sole.lnk' -path '*Start Menu*')
[ -n "$entry" ] || fail "no Start-menu entry"
find "$WINEPREFIX/drive_c" -name 'Disinstalla Solmira.lnk' -path '*Start Menu*' | grep -q . \
  || fail "no uninstaller in the Start menu"
grep -q 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || fail "no uninstaller in the list of programs"
# Each executable says what it is in the version information Explorer shows.
version=$(basename "$setup" | sed -n 's/^solmira-\(.*\)-win64-setup\.exe$/\1/p')
for exe in solmira.exe solmira-tabella.exe; do
  info=$(strings -el "$dir/$exe")
  printf '%s\n' "$info" | grep -qx "$exe" || fail "$exe: no version information naming it"
  printf '%s\n' "$info" | grep -qx "$version" || fail "$exe: no version $version in its version information"
done
echo "installed: $(ls "$dir" | tr '\n' ' ')"

# Starts a program by the command given and reads the screen until its window shows the ready
# state.
start() {
  what=$1
  shift
  "$@" >"$work/run.log" 2>&1 </dev/null &
  if ! sh "$here/window_ready.sh" "$work" 400; then
    cat "$work/run.log"; fail "$what did not reach its ready state"
  fi
  echo "$what reaches its ready state"
}
# A program started from its own folder, as from the file manager.
in_folder() { cd "$(dirname "$1")" && wine "$(basename "$1")"; }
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

# As the Start menu starts it: the shortcut, resolved by the system's shell.
start "the program started from its Start-menu entry" wine start /unix "$entry"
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

start "the installed program started from its file" in_folder "$dir/solmira.exe"
# While the program runs its files are in use: the installer and the uninstaller, silent, end
# with an error before touching anything (no file rewritten, the uninstaller's entry and the
# Start menu as they were). The uninstaller as the list of programs starts it copies itself away
# and goes on from there; with _?= it stays, and its status is its own.
installed() {
  (cd "$dir" && find . -type f -exec stat -c '%n %s %Y' {} + | sort)
  grep -c 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || true
  find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Solmira*' | sort
}
before=$(installed)
status=0
wine "$setup" /S || status=$?
[ "$status" = 3 ] || fail "the installer ended with status $status while the program ran"
[ "$(installed)" = "$before" ] || fail "the installer changed the installation while the program ran"
status=0
# (_?= counts only unquoted: the folder by its short name, which has no blanks.)
wine "$dir/Uninstall.exe" /S "_?=$(winepath -s "$(winepath -w "$dir")")" || status=$?
[ "$status" = 3 ] || fail "the uninstaller ended with status $status while the program ran"
wine "$dir/Uninstall.exe" /S
sleep 1
tries=60
while ps -eo args | grep -q '[A]u_\.exe' && [ "$tries" -gt 0 ]; do sleep 0.5; tries=$((tries - 1)); done
[ "$(installed)" = "$before" ] || fail "the uninstaller changed the installation while the program ran"
echo "while the program runs, the installer and the uninstaller end with status 3 and change nothing"
stop
mkdir "$work/portable"
(cd "$work/portable" && unzip -q "$archive")
start "the portable program" in_folder "$(ls "$work"/portable/*/solmira.exe)"
stop

# The console tool with its output in a file, as a user redirects it: the same bytes and exit
# status as the Linux tool built from the same tree, and the same messages whatever line ends
# the system's console takes. One invocation a line, its arguments parted by "|".
cat >"$work/invocations" <<'END'
--csv|ROMA (RM)|2025
--csv|--orologio|bolzano|1979
roma|2025
--orologio|castelletto sopra ticino|1916
--help
xyzzy|2025
castro|2025
roma|20251
END
set -f
while IFS= read -r invocation; do
  IFS='|'
  # shellcheck disable=SC2086
  set -- $invocation
  unset IFS
  status=0
  "$linux_tool" "$@" >"$work/linux.out" 2>"$work/linux.err" </dev/null || status=$?
  linux_status=$status
  status=0
  wine "$dir/solmira-tabella.exe" "$@" >"$work/windows.out" 2>"$work/windows.err" </dev/null || status=$?
  [ "$status" = "$linux_status" ] || fail "solmira-tabella $*: status $status on Windows, $linux_status on Linux"
  if ! cmp -s "$work/linux.out" "$work/windows.out"; then
    at=$(cmp "$work/linux.out" "$work/windows.out" 2>&1 | sed 's/.*byte \([0-9]*\).*/\1/')
    around() { od -An -c -j $((at > 8 ? at - 8 : 0)) -N 16 "$1" | tr -s ' '; }
    fail "solmira-tabella $*: other bytes on Windows from byte $at: $(around "$work/windows.out") (Linux: $(around "$work/linux.out"))"
  fi
  tr -d '\r' <"$work/windows.err" | cmp -s "$work/linux.err" - \
    || fail "solmira-tabella $*: other messages on Windows: $(cat "$work/windows.err")"
  echo "solmira-tabella $*: status $status, $(wc -c <"$work/windows.out") bytes, as on Linux"
done <"$work/invocations"
set +f

# The user's profile after uninstalling. What the program writes there: the instance lock, its
# settings; Qt's file dialog keeps its state in a registry key that every Qt program shares.
# Two rounds on a fresh installation each: with nothing of anyone else's there, nothing is left;
# beside a file of the user's and another program's dialog state, those stay as they were.
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
profile=$(windows_folder APPDATA)
temp=$(windows_folder TEMP)
[ -f "$temp/solmira.lock" ] || fail "no instance lock in the user's temporary folder $temp"
# A registry key and its values as Wine keeps them, without the times of writing.
# Empty while the server has not yet written it: asked again for a few seconds (an empty answer
# must not end the script unsaid).
key_text() {
  for _ in 1 2 3 4 5; do
    wineserver -w
    text=$(sed -n "/^\[$1\]/,/^\$/p" "$WINEPREFIX/user.reg" | { grep -v '^#time' || true; } | sed 's/] [0-9]*$/]/')
    [ -z "$text" ] || break
    sleep 1
  done
  printf '%s\n' "$text"
}
dialog_key='Software\\\\QtProject\\\\OrganizationDefaults\\\\FileDialog'
for others in none some; do
  [ "$others" = none ] || install || fail "the second installation failed"
  mkdir -p "$profile/Solmira"
  printf '[tabella]\r\nora_orologio=true\r\n' >"$profile/Solmira/solmira.ini"
  touch "$temp/solmira.lock"
  if [ "$others" = some ]; then
    echo mine >"$profile/Solmira/notes.txt"
    wine reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited /d file:///C:/Other /f \
      >/dev/null || fail "reg add refused another program's dialog state"
    wine reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v viewMode /d Detail /f \
      >/dev/null || fail "reg add refused another program's dialog state"
    before=$(key_text "$dialog_key")
    [ -n "$before" ] || fail "the other program's dialog state was not written"
  else
    # What Qt's dialog leaves once the program has put back the state it found: empty keys
    # (imported: reg add would give the key a default value).
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QtProject\\OrganizationDefaults]\r\n' >"$work/empty.reg"
    wine regedit /S "$(winepath -w "$work/empty.reg")"
    [ -n "$(key_text 'Software\\\\QtProject\\\\OrganizationDefaults')" ] || fail "the empty key was not made"
  fi
  uninstall
  [ ! -e "$dir" ] || fail "left after uninstalling: $(cd "$dir" && find . | head)"
  ! find "$WINEPREFIX/drive_c" -iname '*.lnk' -path '*Solmira*' | grep -q . || fail "Start-menu entry left"
  ! grep -q 'Uninstall\\\\Solmira' "$WINEPREFIX/system.reg" || fail "uninstaller entry left"
  ! grep -qi '^\[Software\\\\Solmira' "$WINEPREFIX/system.reg" || fail "key left: HKLM\\Software\\Solmira"
  [ ! -e "$profile/Solmira/solmira.ini" ] || fail "settings left: $profile/Solmira/solmira.ini"
  [ ! -e "$temp/solmira.lock" ] || fail "instance lock left"
  if [ "$others" = some ]; then
    [ "$(cat "$profile/Solmira/notes.txt" 2>/dev/null)" = mine ] || fail "a file of the user's was removed"
    [ "$(key_text "$dialog_key")" = "$before" ] || fail "another program's dialog state changed: $(key_text "$dialog_key")"
    echo "uninstalled beside others' things: the user's file and another program's dialog state kept"
  else
    [ ! -e "$profile/Solmira" ] || fail "settings folder left: $(ls -A "$profile/Solmira")"
    ! grep -qi '^\[Software\\\\QtProject' "$WINEPREFIX/user.reg" || fail "empty key left: HKCU\\Software\\QtProject"
    echo "uninstalled: nothing of the program's left"
  fi
done
echo "windows packages ok"
