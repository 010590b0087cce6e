#!/usr/bin/env bash
# Installs the Debian packages Broadside needs, by what is to be done:
#   install-deps.sh play   build the game and play it
#   install-deps.sh test   everything the test command needs (play's too)
#   install-deps.sh web    and the browser build's toolchain (scripts/web.sh)
#   install-deps.sh harbour  build and run broadside-harbour (scripts/harbour.sh)
# With no argument: test. Does nothing when everything is already present.
#
# Adding a group: a packages_NAME list below and a line in the case.
set -euo pipefail

# Building and playing: compiler, CMake, the SDL2, cairo and curl libraries,
# nlohmann-json, and the fonts the art baker draws its lettering with.
packages_play=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libcairo2-dev libcurl4-openssl-dev
  nlohmann-json3-dev   # the harbour client's JSON (flow/HarbourClient)
  fonts-dejavu-core fontconfig
)
# The tests and the figures: GoogleTest, Google Benchmark, a virtual display
# a window manager and a pointer driver for the window checks, valgrind for
# instruction counts.
packages_test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool valgrind
  openbox                       # test: a window manager for the window-place check
  clang-14 libclang-rt-14-dev   # test: the libFuzzer targets of tests/fuzz (scripts/fuzz.sh)
)
# The server, broadside-harbour (harbour/): HTTP and JSON from Boost.Beast and
# nlohmann-json, SQLite and PostgreSQL (libpqxx; the server itself for the
# tests), OpenSSL for token hashes, zlib for the site's gzip; wrk for figures.
packages_harbour=(
  libboost-dev libboost-system-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev postgresql
  libssl-dev zlib1g-dev
)
packages_test+=(wrk)

# The browser build (scripts/web.sh): the emscripten toolchain, node and
# Chromium for its tests, stb and vorbis for the web's JPEG and Ogg assets,
# ninja, and dpkg-source for SDL's sources.
packages_web=(emscripten binaryen nodejs chromium libstb-dev libvorbis-dev ninja-build dpkg-dev qrencode)

mode="${1:-test}"
case "$mode" in
  play) packages=("${packages_play[@]}") ;;
  test) packages=("${packages_play[@]}" "${packages_test[@]}" "${packages_harbour[@]}") ;;
  web) packages=("${packages_play[@]}" "${packages_test[@]}" "${packages_harbour[@]}" "${packages_web[@]}") ;;
  harbour) packages=("${packages_play[@]}" "${packages_harbour[@]}") ;;
  *)
    echo "usage: install-deps.sh [play|test|web|harbour]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages for '$mode' are present"
  exit 0
fi

echo "install-deps: installing for '$mode': ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "install-deps: error: missing packages (${missing[*]}) and not root; sudo is not available." >&2
  echo "install-deps: run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update; then
  echo "install-deps: error: apt-get update failed" >&2
  exit 1
fi
if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "install-deps: error: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: done"
