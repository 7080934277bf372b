#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages one task needs; does nothing when they are all there already.
#   setup-debian.sh run      build and start the program
#   setup-debian.sh test     build and run every test (includes run)
#   setup-debian.sh windows  cross-build the Windows program, test it under Wine, package it
set -eu
run="build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev libnova-dev zlib1g-dev
  fonts-dejavu fonts-liberation"
test="$run clang-format pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev clang
  libclang-rt-14-dev dpkg-dev file desktop-file-utils imagemagick xvfb xauth locales poppler-utils"
# The Windows stage also builds the Linux console tool, whose output the Windows one must match.
windows="$run python3 g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine wine64 nsis zip unzip xz-utils
  xvfb xauth imagemagick xdotool tesseract-ocr tesseract-ocr-eng dpkg-dev"
case "${1:-}" in
  run) packages=$run ;;
  test) packages=$test ;;
  windows) packages=$windows ;;
  *) echo "usage: setup-debian.sh run|test|windows" >&2; exit 2 ;;
esac
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "installing:$missing"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
