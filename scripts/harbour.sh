#!/usr/bin/env bash
# Builds the game's browser site and broadside-harbour, and serves both from
# one process: the game at http://127.0.0.1:PORT/, its leaderboards and cloud
# saves under /api/v1, on a SQLite file (harbour.sqlite in the current
# folder) that needs no set-up.
#
#   bash scripts/harbour.sh [--port PORT] [--db FILE|postgresql://...] [--lan] [--no-site]
#                           [-- more broadside-harbour options]
#
# --lan listens on every address (for a trial on the local network; a real
# deployment puts a TLS reverse proxy in front, see harbour/README.md).
# --no-site serves the API alone and skips the browser build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
port=8080 db="$PWD/harbour.sqlite" address=127.0.0.1 site=1 extra=()
while [ $# -gt 0 ]; do
    case $1 in
        --port) port=${2:?--port needs a number}; shift ;;
        --db) db=${2:?--db needs a file or a postgresql:// address}; shift ;;
        --lan) address=0.0.0.0 ;;
        --no-site) site=0 ;;
        --) shift; extra=("$@"); break ;;
        -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
        *) echo "harbour: unknown argument '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done

cd "$here"
if [ "$site" = 1 ]; then
    bash scripts/install-deps.sh web
else
    bash scripts/install-deps.sh harbour
fi
jobs=$(( $(nproc) > 4 ? 4 : $(nproc) ))
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROADSIDE_TESTS=OFF -DBROADSIDE_BENCHMARKS=OFF >/dev/null
cmake --build build -j "$jobs" --target broadside-harbour
args=(--port "$port" --db "$db" --address "$address")
if [ "$site" = 1 ]; then
    bash scripts/web.sh
    args+=(--site "$here/build-web/site")
fi
echo "harbour: the game and its harbour at http://$address:$port/ (Ctrl-C stops, finishing accepted runs)"
exec build/harbour/broadside-harbour "${args[@]}" "${extra[@]}"
