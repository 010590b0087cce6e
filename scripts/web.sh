#!/usr/bin/env bash
# Builds Broadside for the browser into build-web/site/ (index.html, the game's
# .js and .wasm, its packed assets), and serves it when asked.
#
#   bash scripts/web.sh                    build the site
#   bash scripts/web.sh --serve [PORT]     build, then serve it on 127.0.0.1
#   bash scripts/web.sh --serve --lan      ... on every address (a phone on
#                                          the same network can reach it)
#   bash scripts/web.sh --serve-only ...   serve what is built, build nothing
#
# The pictures and sounds are baked by the native tools (in build/, the same
# folder as the test command's), converted for the web (JPEG, Ogg Vorbis) and
# packed. SDL2, SDL2_image and SDL2_mixer for the browser come from Debian's
# source packages, built once and cached (scripts/web-sdl.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0 build=1 host=127.0.0.1 port=0
while [ $# -gt 0 ]; do
    case $1 in
        --serve) serve=1
                 if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
        --serve-only) serve=1 build=0
                 if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
        --lan) host=0.0.0.0 ;;
        --port) port=${2:?--port needs a number}; shift ;;
        -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
        *) echo "web: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done

export NODE_PATH=/usr/share/nodejs
jobs=${BROADSIDE_JOBS:-$(nproc)}
native=build
site=build-web/site

if [ "$build" -eq 1 ]; then
    start=$(date +%s)
    bash scripts/install-deps.sh web

    # The native tools: art baker, sound synthesizer, the web converter, and the
    # simulator the browser tests compare with.
    cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$native" -j "$jobs" --target assets broadside-webassets broadside-sim
    "$native/tools/webassets/broadside-webassets" "$native/assets" build-web/assets

    sdl=$(bash scripts/web-sdl.sh | tail -n 1)

    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
        "-DBROADSIDE_WEB_SDL=$sdl" "-DBROADSIDE_WEB_ASSETS=$PWD/build-web/assets" \
        "-DBROADSIDE_NATIVE_BUILD=$PWD/$native" >/dev/null
    cmake --build build-web -j "$jobs"
    # Installable and offline: the manifest and the service worker, last,
    # over the finished site.
    if [ -f tools/webapp/offline.mjs ]; then
        node tools/webapp/offline.mjs "$site"
    fi
    echo "web: site built in $site in $(( $(date +%s) - start )) s:"
    ( cd "$site" && for f in index.html broadside.js broadside.wasm assets.data; do
        [ -f "$f" ] && printf '  %-16s %8.2f MB (%.2f MB gzipped)\n' "$f" \
            "$(stat -c %s "$f" | awk '{print $1 / 1048576}')" "$(gzip -c "$f" | wc -c | awk '{print $1 / 1048576}')"
      done )
fi

if [ "$serve" -eq 1 ]; then
    [ -f "$site/index.html" ] || { echo "web: nothing built in $site (run bash scripts/web.sh)" >&2; exit 1; }
    exec node scripts/web-serve.mjs "$site" --host "$host" --port "$port"
fi
