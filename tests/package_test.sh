#!/bin/sh
# Builds the .deb, unpacks it into a scratch root, checks what it holds and starts the program
# from there on the offscreen platform.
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
for f in usr/bin/solmira usr/share/applications/solmira.desktop usr/share/icons/hicolor/32x32/apps/solmira.png; do
  [ -f "$root/$f" ] || { echo "missing $f"; exit 1; }
done
grep -q '^Icon=solmira$' "$root/usr/share/applications/solmira.desktop"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$root/usr/share/applications/solmira.desktop"
fi

# The program reaches its event loop (still running after the load) and holds its lock.
mkdir -m 700 "$work/run"
set +e
XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen timeout 8 "$root/usr/bin/solmira" >"$work/out.log" 2>&1
rc=$?
set -e
[ -f "$work/run/solmira.lock" ] || { echo "no instance lock"; cat "$work/out.log"; exit 1; }
if [ "$rc" -ne 124 ]; then
  echo "the program ended with status $rc before it was stopped"
  cat "$work/out.log"
  exit 1
fi
# On a real X server the window reaches its ready state: the instruction line at its foot, shown
# by the last start-up step, is drawn (dark text where the sky has none).
if command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1; then
  rm -f "$work/run/solmira.lock"
  XDG_RUNTIME_DIR="$work/run" xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
    "'$root/usr/bin/solmira' & pid=\$!; sleep 5; import -window root '$work/shot.png'; kill \$pid" >"$work/x.log" 2>&1 || true
  [ -f "$work/shot.png" ] || { echo "no screenshot"; cat "$work/x.log"; exit 1; }
  # lbl_info: client 72,504, 657 x 57; the client area starts at 145,29.
  dark=$(convert "$work/shot.png" -crop 657x57+217+533 +repage -colorspace Gray -threshold 25% -negate \
         -format "%[fx:mean]" info:)
  echo "dark share of the instruction line: $dark"
  awk -v d="$dark" 'BEGIN { exit !(d > 0.01) }' || { echo "the window did not reach its ready state"; exit 1; }
fi
echo "package ok"
