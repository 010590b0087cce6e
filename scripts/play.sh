#!/usr/bin/env bash
# Installs what is missing, builds Broadside and starts it. Extra arguments go
# to the game (for example: --level 1-1).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROADSIDE_TESTS=OFF -DBROADSIDE_BENCHMARKS=OFF -DBROADSIDE_HARBOUR=OFF
cmake --build build -j "$(nproc)" --target broadside
exec ./build/app/broadside "$@"
