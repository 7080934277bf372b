#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, cross-builds the Windows program (Release), runs the whole test suite under Wine on a
# virtual X server, and writes the portable archive and the installer into build/windows/.
#   sh scripts/windows.sh [--qt QT]
# QT (or the environment's SOLMIRA_WINDOWS_QT) is a Qt for Windows built with MinGW-w64: its
# folder, or its .tar.xz. Without one, scripts/build-qt-windows.sh builds it from Debian's source
# once and keeps it in build/windows-qt. libnova and zlib are always built here from Debian's
# source, by scripts/build-libnova-windows.sh and scripts/build-zlib-windows.sh, once, and kept in
# build/windows/libnova and build/windows/zlib.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
qt=${SOLMIRA_WINDOWS_QT:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --qt) qt=$2; shift 2 ;;
    *) echo "usage: windows.sh [--qt QT]" >&2; exit 2 ;;
  esac
done
sh scripts/setup-debian.sh windows

out=$top/build/windows
mkdir -p "$out"
if [ -z "$qt" ]; then
  sh scripts/build-qt-windows.sh "$top/build/windows-qt"
  qt=$top/build/windows-qt/qt6-mingw-w64
elif [ -f "$qt" ]; then
  # A packed build: unpacked once into the build tree.
  stamp=$out/qt/.from
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$(cd "$(dirname "$qt")" && pwd)/$(basename "$qt")" ]; then
    rm -rf "$out/qt"
    mkdir -p "$out/qt"
    tar -C "$out/qt" -xf "$qt"
    echo "$(cd "$(dirname "$qt")" && pwd)/$(basename "$qt")" >"$stamp"
  fi
  qt=$out/qt/qt6-mingw-w64
fi
[ -x "$qt/bin/qt-cmake" ] || { echo "no Qt for Windows at $qt" >&2; exit 1; }
sh scripts/build-libnova-windows.sh "$out/libnova"
nova=$out/libnova/libnova-mingw-w64
sh scripts/build-zlib-windows.sh "$out/zlib"
zlib=$out/zlib/zlib-mingw-w64

# Wine: a prefix of our own, the Qt and compiler DLLs on its search path, Qt's plugins; no menu
# entries on the host's desktop for what is installed in the prefix.
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
wineserver -w
wine_path() { winepath -w "$1" 2>/dev/null; }
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
WINEPATH="$(wine_path "$qt/bin");$(wine_path "$nova/bin");$(wine_path "$gcc_dir");$(wine_path "$pthread_dir")"
QT_PLUGIN_PATH=$(wine_path "$qt/plugins")
export WINEPATH QT_PLUGIN_PATH
# The tests run on the platform's own window system.
unset QT_QPA_PLATFORM

# The windows preset of CMakePresets.json: build/windows/build, Qt's toolchain file from
# SOLMIRA_WINDOWS_QT.
build=$out/build
SOLMIRA_WINDOWS_QT=$(cd "$qt" && pwd)
export SOLMIRA_WINDOWS_QT
cmake --preset windows \
  -DLIBNOVA_INCLUDE_DIR="$nova/include" -DLIBNOVA_LIBRARY="$nova/lib/liblibnova.dll.a" \
  -DLIBNOVA_DLL="$nova/bin/liblibnova.dll" -DLIBNOVA_LICENSE="$nova/COPYING" \
  -DZLIB_INCLUDE_DIR="$zlib/include" -DZLIB_LIBRARY="$zlib/lib/libz.a" -DZLIB_LICENSE="$zlib/LICENSE"
cmake --build --preset windows

# The windows platform needs a display. One Wine server, started before the tests: programs that
# start under Wine by the dozen at the same moment now and then end with a wrong status (seen
# twice, on tests that had passed), so the short unit tests run one after another and only the
# few slow window tests side by side.
# A server that configuring started lingers a few seconds, and wineserver -p fails beside it
# (seen when there was nothing to build).
wineserver -w
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  "wineserver -p && wine cmd /c exit && ctest --preset windows-unit && ctest --preset windows-slow -j '$(nproc)'; status=\$?; wineserver -k; exit \$status"

(cd "$build" && cpack -B "$out/cpack" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
version=$(sed -n 's/^project(solmira VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mv "$out/cpack/solmira-$version-win64.zip" "$out/cpack/solmira-$version-win64-setup.exe" "$out/"
rm -rf "$out/cpack"

# The Linux console tool, built from the same tree, whose bytes the Windows one must write.
(
  unset WINEPATH QT_PLUGIN_PATH
  cmake --preset release >"$out/linux.log" 2>&1 && cmake --build --preset release --target solmira-tabella >>"$out/linux.log" 2>&1
) || { cat "$out/linux.log"; exit 1; }

# The installer installs, the installed program starts and calculates, the uninstaller removes
# it all.
map_base=$(sed -n 's/^SOLMIRA_MAP_BASE_ADDRESS:STRING=//p' "$build/CMakeCache.txt")
xvfb-run -a -s "-screen 0 1280x1024x24" sh tests/windows_package_test.sh "$out/solmira-$version-win64-setup.exe" \
  "$out/solmira-$version-win64.zip" "$map_base" "$top/build/release/console/solmira-tabella"
ls -l "$out/solmira-$version-win64.zip" "$out/solmira-$version-win64-setup.exe"
