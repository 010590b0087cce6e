#!/usr/bin/env bash
# Installs what the tests need, builds Broadside twice (plain and with
# AddressSanitizer + UBSan) and runs every test in both builds; replays and
# briefly fuzzes the readers of outside text; then builds the browser version
# and runs its tests (unit tests and simulator under node, the game in
# headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROADSIDE_TESTS=ON -DBROADSIDE_BENCHMARKS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBROADSIDE_SANITIZE=ON -DBROADSIDE_BENCHMARKS=OFF -DBROADSIDE_TESTS=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The readers of outside text under libFuzzer (tests/fuzz): every seed
# replayed, then each target fuzzed for a short bounded time.
bash scripts/fuzz.sh

# The browser version (scripts/web.sh: build-web/, the site in build-web/site/):
# the unit tests and the simulator under node, the game in headless Chromium
# as a phone, installed and offline (tests/web; pictures and figures in
# build-web/web-test-output/).
# Chromium is installed by then, so its tests may not skip.
bash scripts/web.sh
BROADSIDE_WEB_REQUIRE_BROWSER=1 ctest --test-dir build-web --output-on-failure -j "$jobs"
