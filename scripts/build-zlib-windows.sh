#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds zlib 1.2.13 for 64-bit Windows with MinGW-w64 from Debian 12's own zlib source package
# (with Debian's patches), which inflates the elevation tiles. A static library: zlib's licence
# asks nothing of a program that links it, and there is no DLL to ship. The result is kept, and
# a second run with the same CACHE does nothing:
#   CACHE/zlib-mingw-w64/lib/libz.a          the library the program links
#   CACHE/zlib-mingw-w64/include/            zlib.h and zconf.h
#   CACHE/zlib-mingw-w64/LICENSE             its licence (the zlib licence)
#   sh scripts/build-zlib-windows.sh [CACHE]      (default: build/windows-zlib)
set -eu
cd "$(dirname "$0")/.."
. scripts/debian-source.sh
cache=${1:-build/windows-zlib}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/zlib-mingw-w64
version=1:1.2.13.dfsg-1
[ -f "$prefix/lib/libz.a" ] && [ -f "$prefix/.version" ] && [ "$(cat "$prefix/.version")" = "$version" ] && exit 0

# The cross compiler and the Debian source tools are all in the Windows list.
sh scripts/setup-debian.sh windows

work=$cache/work
debian_source_tree "$work" zlib "$version"

# The library's own sources compiled and archived as its makefiles do (Debian's source leaves out
# their Windows makefile).
rm -rf "$prefix" "$work/obj"
mkdir -p "$work/obj" "$prefix/lib" "$prefix/include"
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr \
         zutil; do
  x86_64-w64-mingw32-gcc-posix -O2 -Wall -c "$work/src/$f.c" -o "$work/obj/$f.o"
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/libz.a" "$work/obj/"*.o
cp "$work/src/zlib.h" "$work/src/zconf.h" "$prefix/include/"
cp "$work/src/LICENSE" "$prefix/LICENSE"
echo "$version" >"$prefix/.version"
rm -rf "$work/obj"
echo "zlib for Windows in $prefix"
