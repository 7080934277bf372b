#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the pictures from tools/draw_pictures.cpp.
#   tools/make_pictures.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR is a build configured with -DSOLMIRA_TOOLS=ON (it holds draw_pictures); OUT_DIR
# defaults to resources/.
set -eu
build=${1:?usage: make_pictures.sh BUILD_DIR [OUT_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
res=${2:-"$here/../resources"}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -x "$build/tools/draw_pictures" ] || cmake --build "$build" --target draw_pictures
QT_QPA_PLATFORM=offscreen "$build/tools/draw_pictures" "$tmp"
# Baseline (not progressive) colour JPEG without metadata.
for s in "" @2x; do
  convert "$tmp/sky$s.png" -strip -interlace none -sampling-factor 2x2 -quality 88 "JPEG:$res/sky$s.jpg"
  # GIF89a, one frame, a 256-colour table with one transparent colour.
  for p in sorge mezz tram; do
    convert "$tmp/$p$s.png" -strip -dither None -colors 255 "GIF:$tmp/$p$s.gif"
    convert "$tmp/$p$s.gif" -strip "GIF:$res/$p$s.gif"
  done
done
cp "$tmp/solmira.ico" "$res/solmira.ico"
convert "$tmp/solmira.png" -strip "PNG:$res/solmira.png"
