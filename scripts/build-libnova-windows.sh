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
cache=${1:-build/windows-libnova}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/libnova-mingw-w64
version=0.16-5
[ -f "$prefix/bin/liblibnova.dll" ] && [ -f "$prefix/.version" ] && [ "$(cat "$prefix/.version")" = "$version" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
need=""
for p in dpkg-dev xz-utils cmake ninja-build g++-mingw-w64-x86-64-posix; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
[ -z "$need" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $need

# Debian's source: a deb-src line for bookworm on the machine's own mirror, in lists of our own.
work=$cache/work
mkdir -p "$work"
if [ ! -d "$work/src" ]; then
  mirror=$( (sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null;
             sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null) |
           tr ' ' '\n' | grep -v security | grep -m 1 '/debian' || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  lists=$work/apt
  mkdir -p "$lists/lists/partial" "$lists/parts"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" >"$lists/parts/libnova-source.sources"
  apt_opts="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$lists/parts -o Dir::State::Lists=$lists/lists"
  # shellcheck disable=SC2086
  apt-get $apt_opts update -q
  # shellcheck disable=SC2086
  (cd "$work" && apt-get $apt_opts source --download-only libnova=$version)
  # dpkg-source checks the signature and applies Debian's patches.
  (cd "$work" && dpkg-source -x "libnova_$version.dsc" src)
fi

toolchain=$work/mingw.cmake
cat >"$toolchain" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
TOOLCHAIN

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
