#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt Base 6.4.2 for 64-bit Windows with MinGW-w64 from Debian 12's own qt6-base source
# package, the Qt that scripts/windows.sh builds the program with. The result is kept:
#   CACHE/qt6-mingw-w64/         the installed Qt (DLLs, import libraries, headers, CMake files,
#                                plugins), relocatable
#   CACHE/qt6-mingw-w64-6.4.2.tar.xz  the same, packed
# and a second run with the same CACHE does nothing.
#   sh scripts/build-qt-windows.sh [CACHE]      (default: build/windows-qt)
set -eu
cd "$(dirname "$0")/.."
. scripts/debian-source.sh
cache=${1:-build/windows-qt}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/qt6-mingw-w64
# A Qt kept from before Qt Network was built is built again.
[ -x "$prefix/bin/qt-cmake" ] && [ -f "$cache/qt6-mingw-w64-6.4.2.tar.xz" ] &&
  [ -f "$prefix/lib/cmake/Qt6Network/Qt6NetworkConfig.cmake" ] && exit 0

# The cross compiler, CMake, Ninja and the Debian source tools are all in the Windows list.
sh scripts/setup-debian.sh windows

# Debian's source: a deb-src line for bookworm on the machine's own mirror.
work=$cache/work
mkdir -p "$work"
if [ ! -d "$work/src" ]; then
  debian_source "$work" qt6-base=6.4.2+dfsg-10
  mkdir -p "$work/src"
  tar -C "$work/src" -xf "$work"/qt6-base_6.4.2+dfsg.orig.tar.xz
fi
src=$(ls -d "$work"/src/qtbase-everywhere-src-6.4.2*)

toolchain=$work/mingw.cmake
mingw_toolchain "$toolchain"

# The Windows platform plugin of 6.4.2 does not compile without OpenGL; the Debian tarball has
# no Wintab header, so tablet events are off. Qt Network fetches the terrain, over HTTPS through
# Windows' own Schannel.
rm -rf "$work/build" "$prefix"
cmake -G Ninja -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=ON -DFEATURE_openssl=OFF -DFEATURE_schannel=ON -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_opengl=ON -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
cmake --build "$work/build" --parallel "$(nproc)"
cmake --install "$work/build"
cp "$toolchain" "$prefix/lib/cmake/Qt6/mingw-w64-x86_64.cmake"

# Relocatable and small: stripped DLLs, no build-time leftovers, the toolchain found beside the
# Qt toolchain file, the build folders recorded in the files replaced by neutral ones.
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
rm -rf "$prefix/doc" "$prefix/lib/pkgconfig" "$prefix/lib/cmake/Qt6BuildInternals" "$prefix/bin/qmake" "$prefix/bin/qtpaths"
sed -i "s|$toolchain|\${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake|g" "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
grep -rlIF "$prefix" "$prefix" 2>/dev/null | while read -r f; do sed -i "s|$prefix|/qt/prefix|g" "$f"; done
grep -rlIF "$src" "$prefix" 2>/dev/null | while read -r f; do sed -i "s|$src|/qt/source|g" "$f"; done
grep -rlIF "$work/build" "$prefix" 2>/dev/null | while read -r f; do sed -i "s|$work/build|/qt/source|g" "$f"; done
tar -C "$cache" -cJf "$cache/qt6-mingw-w64-6.4.2.tar.xz" qt6-mingw-w64
rm -rf "$work/build"
echo "Qt for Windows in $prefix"
