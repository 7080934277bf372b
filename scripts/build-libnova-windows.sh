#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds libnova 0.16 for 64-bit Windows with MinGW-w64 from Debian 12's own libnova source
# package (with Debian's patches), the ephemeris the sun's position comes from. The result is
# kept, and a second run with the same CACHE does nothing:
#   CACHE/libnova-mingw-w64/bin/liblibnova.dll      the library the program loads
#   CACHE/libnova-mingw-w64/lib/liblibnova.dll.a    its import library
#   CACHE/libnova-mingw-w64/include/libnova/        the headers
#   CACHE/libnova-mingw-w64/COPYING                 its licence (LGPL 2 or later)
#   sh scripts/build-libnova-windows.sh [CACHE]      (default: build/windows-libnova)
set -eu
cd "$(dirname "$0")/.."
. scripts/debian-source.sh
cache=${1:-build/windows-libnova}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/libnova-mingw-w64
version=0.16-5
[ -f "$prefix/bin/liblibnova.dll" ] && [ -f "$prefix/.version" ] && [ "$(cat "$prefix/.version")" = "$version" ] && exit 0

# The cross compiler, CMake, Ninja and the Debian source tools are all in the Windows list.
sh scripts/setup-debian.sh windows

# Debian's source: a deb-src line for bookworm on the machine's own mirror, in lists of our own.
work=$cache/work
debian_source_tree "$work" libnova "$version"

toolchain=$work/mingw.cmake
mingw_toolchain "$toolchain"

# Two things upstream's CMake build lacks for 64-bit MinGW: the config.h that the autotools build
# writes (here only round() is asked about), and a 64-bit time_t (it forces the 32-bit one of
# old 32-bit MinGW, which 64-bit Windows refuses).
printf '#define HAVE_ROUND 1\n#define HAVE_GETTIMEOFDAY 1\n' >"$work/src/src/config.h"
sed -i '/#define _USE_32BIT_TIME_T/d' "$work/src/src/julian_day.c"

# Upstream's CMake build of the library alone (its test and example programs are not needed).
# The C runtime's DLL is the same one the program loads; the compiler's own runtime is linked
# in, so that the library needs nothing the program does not already ship.
rm -rf "$work/build" "$prefix"
cmake -G Ninja -S "$work/src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBRARY=ON -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc"
cmake --build "$work/build" --target libnova
mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include/libnova"
cp "$work/build/lib/liblibnova.dll" "$prefix/bin/" 2>/dev/null || cp "$work/build/bin/liblibnova.dll" "$prefix/bin/"
cp "$work/build/lib/liblibnova.dll.a" "$prefix/lib/"
cp "$work/src/src/libnova/"*.h "$prefix/include/libnova/"
cp "$work/src/COPYING" "$prefix/COPYING"
x86_64-w64-mingw32-strip --strip-unneeded "$prefix/bin/liblibnova.dll"
echo "$version" >"$prefix/.version"
rm -rf "$work/build"
echo "libnova for Windows in $prefix"
