#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts the program.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLMIRA_TESTS=OFF
cmake --build build/release --target solmira
exec build/release/ui/solmira
