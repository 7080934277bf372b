#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test: the whole suite (the window tests on the offscreen
# platform), the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# run of each fuzz target. One kind alone: ctest -L unit|window|regeneration|package|fuzz.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh test
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# The configurations are the presets of CMakePresets.json, each in build/<preset>.
for preset in test sanitize fuzz; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$jobs"
done
