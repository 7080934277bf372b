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

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSOLMIRA_TOOLS=ON -DSOLMIRA_BENCHMARKS=ON -DSOLMIRA_WERROR=ON
cmake --build build/test
(cd build/test && ctest --output-on-failure --timeout 300 -j "$jobs")

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOLMIRA_SANITIZE=ON -DSOLMIRA_WERROR=ON
cmake --build build/sanitize
(cd build/sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --timeout 600 -j "$jobs")

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSOLMIRA_FUZZ=ON -DSOLMIRA_GUI=OFF -DSOLMIRA_TESTS=OFF
cmake --build build/fuzz
(cd build/fuzz && ctest --output-on-failure --timeout 900 -j "$jobs")
