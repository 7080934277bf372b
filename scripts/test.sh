#!/bin/sh
# Sets up, builds and runs every test (the window tests run on the offscreen platform).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSOLMIRA_TOOLS=ON -DSOLMIRA_BENCHMARKS=ON -DSOLMIRA_WERROR=ON
cmake --build build/test
cd build/test
ctest --output-on-failure --timeout 300 -j 2
