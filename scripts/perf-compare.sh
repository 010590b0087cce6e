#!/usr/bin/env bash
# Before and after, side by side in one run: builds an earlier revision of the
# game (default: main) next to this tree, with this tree's benchmarks in both,
# then runs the simulator and drawing benchmarks of the two in turn and counts
# the simulator's instructions (callgrind; independent of the machine's load).
#
#   scripts/perf-compare.sh [REV] [REPETITIONS]     (defaults: main, 5)
#
# Environment: PERF_JOBS (build jobs, default 4), PERF_KEEP=1 keeps the
# earlier revision's tree and build in /tmp. Prints the load average before
# and after, since timings on a shared machine move with it.
set -euo pipefail
cd "$(dirname "$0")/.."

rev=${1:-main}
reps=${2:-5}
jobs=${PERF_JOBS:-4}
here=$(pwd)
base=$(mktemp -d /tmp/broadside-perf-base.XXXXXX)
cleanup() { [ -n "${PERF_KEEP:-}" ] || rm -rf "$base"; }
trap cleanup EXIT

echo "perf-compare: $rev (before) against this tree (after), $reps repetitions"
# This tree's benchmarks name files where this tree keeps them; an earlier
# revision may keep them elsewhere. Includes are pointed at the one file of
# that name there, sources it lacks (split out of another file since) are
# left out, and the simulator's library takes the name it had in tools/sim.
adapt_benchmarks() {
    local tree=$1 f inc hit src
    while IFS= read -r f; do
        for inc in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f"); do
            [ -e "$tree/$inc" ] && continue
            hit=$(cd "$tree" && find . -name "$(basename "$inc")" -not -path './build*' | sed 's|^\./||')
            [ "$(printf '%s\n' "$hit" | grep -c .)" = 1 ] && sed -i "s|#include \"$inc\"|#include \"$hit\"|" "$f"
        done
    done < <(find "$tree/benchmarks" -name '*.cpp' -o -name '*.h')
    for src in $(grep -o '${PROJECT_SOURCE_DIR}/[^ )]*' "$tree/benchmarks/CMakeLists.txt" | sed 's|${PROJECT_SOURCE_DIR}/||'); do
        [ -e "$tree/$src" ] || sed -i "s|\${PROJECT_SOURCE_DIR}/$src||" "$tree/benchmarks/CMakeLists.txt"
    done
    [ -d "$tree/play" ] || sed -i 's|broadside::play|broadside::sim|' "$tree/benchmarks/CMakeLists.txt"
}

git archive "$rev" | tar -x -C "$base"
rm -rf "$base/benchmarks" && cp -r benchmarks "$base/benchmarks"
adapt_benchmarks "$base"
for tree in "$base" "$here"; do
    cmake -S "$tree" -B "$tree/build-perf" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROADSIDE_TESTS=OFF >/dev/null
    cmake --build "$tree/build-perf" -j "$jobs" --target broadside_benchmarks broadside_raster_benchmarks broadside-sim assets_images >/dev/null
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
filter_sim='BM_Simulator(Bot|Replay)'
for round in 1 2; do
    for side in before after; do
        tree=$here
        [ "$side" = before ] && tree=$base
        echo "== $side (round $round)"
        "$tree/build-perf/benchmarks/broadside_benchmarks" --benchmark_filter="$filter_sim" \
            --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2>/dev/null | grep median || true
        "$tree/build-perf/benchmarks/broadside_raster_benchmarks" --benchmark_repetitions="$reps" \
            --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median' || true
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

if command -v valgrind >/dev/null; then
    echo "== simulator instructions (callgrind, the bot playing, seed 3)"
    for level in 1-1 8-3 15-7; do
        for side in before after; do
            tree=$here
            [ "$side" = before ] && tree=$base
            out=$(mktemp /tmp/broadside-perf-cg.XXXXXX)
            valgrind --tool=callgrind --callgrind-out-file="$out" "$tree/build-perf/tools/sim/broadside-sim" \
                --level "$level" --seed 3 --bot >/dev/null 2>&1
            echo "  $level $side: $(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {print $1}') instructions"
            rm -f "$out"
        done
    done
fi
