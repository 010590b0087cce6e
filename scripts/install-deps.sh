#!/usr/bin/env bash
# Installs the Debian packages Broadside needs to build, test and run.
# Does nothing when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libcairo2-dev libcurl4-openssl-dev
  fonts-dejavu-core fontconfig
  xvfb xdotool valgrind
  clang-14 libclang-rt-14-dev   # test: the libFuzzer targets of tests/fuzz (scripts/fuzz.sh)
)

# `install-deps.sh web`: also what the browser build needs (scripts/web.sh):
# the emscripten toolchain, node and Chromium for its tests, stb and vorbis
# for the web's JPEG and Ogg assets, ninja, and dpkg-source for SDL's sources.
if [ "${1:-}" = web ]; then
  packages+=(emscripten binaryen nodejs chromium libstb-dev libvorbis-dev ninja-build dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all build packages are present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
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
