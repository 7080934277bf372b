#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts the program.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-debian.sh run
cmake --preset release
cmake --build --preset release --target solmira
exec build/release/ui/solmira
