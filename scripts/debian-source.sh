#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Shell functions the Windows builds of Debian's own sources share; sourced, not run.

# debian_source WORK PACKAGE=VERSION: downloads that source package of bookworm into WORK, from a
# deb-src list of our own on the machine's own Debian mirror (deb822 or one-line sources), else
# Debian's, leaving the machine's apt lists as they are.
debian_source() {
  mirror=$( (sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources 2>/dev/null;
             sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null) |
           tr ' ' '\n' | grep -v security | grep -m 1 '/debian' || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  lists=$1/apt
  mkdir -p "$lists/lists/partial" "$lists/parts"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" >"$lists/parts/source.sources"
  apt_opts="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$lists/parts -o Dir::State::Lists=$lists/lists"
  # shellcheck disable=SC2086
  apt-get $apt_opts update -q
  # shellcheck disable=SC2086
  (cd "$1" && apt-get $apt_opts source --download-only "$2")
}

# debian_source_tree WORK PACKAGE VERSION: that source package unpacked into WORK/src with
# Debian's patches applied (dpkg-source checks the signature and applies them), once.
debian_source_tree() {
  [ -d "$1/src" ] && return 0
  mkdir -p "$1"
  debian_source "$1" "$2=$3"
  (cd "$1" && dpkg-source -x "$2_${3#*:}.dsc" src)
}

# mingw_toolchain FILE: a CMake toolchain file for 64-bit Windows with MinGW-w64 (posix threads).
mingw_toolchain() {
  cat >"$1" <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
}
