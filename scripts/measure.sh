#!/usr/bin/env bash
# Start-up, CPU and memory figures of broadside in a real window.
#
#   scripts/measure.sh [BUILD_DIR] [RUNS]      (defaults: build, 3)
#
# Runs each case RUNS times in a window on a virtual X server (its own
# display; DISPLAY is used as it is when MEASURE_DISPLAY=keep), each run with
# a fresh preferences folder, and prints the median of every figure:
#   sandbox  --sandbox --balls 200
#   bot      --level 15-7 --bot --seed 7 --frame-stats
#   menu     no arguments (the main menu, idle)
#   map      the level-select map at rest (the menu's play button touched once, 1 s in)
# MEASURE_CASES picks some of them ("bot menu"); MEASURE_SIZE=WxH sets the
# window size of every case (default: the program's own, 800x480).
# CPU is the share of one core between 2 s and 2 s + MEASURE_SECONDS (20)
# after start, from utime + stime in /proc/PID/stat; peak memory is the
# process's maximum resident set (VmHWM, read just before it leaves).
# Start-up times come from the program's own log lines.
# MEASURE_BEFORE=OTHER_BUILD_DIR measures that build too, side by side: its
# run and this one's take turns, so both meet the same load.
set -euo pipefail

build=${1:-build}
runs=${2:-3}
seconds=${MEASURE_SECONDS:-20}
bin="$build/app/broadside"
[ -x "$bin" ] || { echo "measure: no $bin (build first)" >&2; exit 1; }
bins=("$bin")
labels=("")
if [ -n "${MEASURE_BEFORE:-}" ]; then
    before_bin="$MEASURE_BEFORE/app/broadside"
    [ -x "$before_bin" ] || { echo "measure: no $before_bin (build first)" >&2; exit 1; }
    bins=("$before_bin" "$bin")
    labels=("before " "after ")
fi

xvfb_pid=""
# The map case's touches: down and up on the menu's play button.
maplog=$(mktemp /tmp/broadside-measure-map.XXXXXX)
printf '60 down 420 330\n62 up 420 330\n' >"$maplog"
cleanup() { rm -f "$maplog"; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ "${MEASURE_DISPLAY:-}" != keep ]; then
    display=":$(( 90 + RANDOM % 400 ))"
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    export DISPLAY=$display
fi

tck=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# The X server's share (only known when this script started it).
xticks() { if [ -n "$xvfb_pid" ]; then ticks "$xvfb_pid"; else echo 0; fi; }

median() { sort -g | awk '{a[NR] = $1} END {if (NR) print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2); else print "-"}'; }

# One run: prints "cpu% peakMB firstFrameMs playableMs frameMed frameP99 cpuMed cpuP99 xCpu%".
one_run() {
    local prefs log pid t0 t1 hwm=0 ff pl fs
    prefs=$(mktemp -d /tmp/broadside-measure.XXXXXX)
    log="$prefs/stdout.txt"
    "$run_bin" --prefs "$prefs" --silent --quit-after $(( seconds + 3 )) ${MEASURE_SIZE:+--size "$MEASURE_SIZE"} "$@" >"$log" 2>&1 &
    pid=$!
    sleep 2
    t0=$(ticks "$pid")
    x0=$(xticks)
    sleep "$seconds"
    t1=$(ticks "$pid")
    x1=$(xticks)
    # Peak resident set, sampled until the run ends.
    while kill -0 "$pid" 2>/dev/null; do
        h=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        [ "${h:-0}" -gt "$hwm" ] && hwm=$h
        sleep 0.2
    done
    wait "$pid" || true
    # The program's lines go to its log file in the preferences folder.
    [ -f "$prefs/broadside.log" ] && cat "$prefs/broadside.log" >>"$log"
    ff=$(sed -n 's/.*first frame drawn \([0-9.]*\) ms.*/\1/p' "$log" | head -1)
    pl=$(sed -n 's/.*playable, first tick.*, \([0-9.]*\) ms after start.*/\1/p' "$log" | head -1)
    [ -n "$pl" ] || pl=$(sed -n 's/.*main menu shown.*, \([0-9.]*\) ms after start.*/\1/p' "$log" | head -1)
    fs=$(sed -n 's/.*interval median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms; game-thread CPU per frame median \([0-9.]*\) ms, 99th percentile \([0-9.]*\) ms.*/\1 \2 \3 \4/p' "$log" | head -1)
    echo "$(awk -v a="$t0" -v b="$t1" -v t="$tck" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * (b - a) / t / s}') \
$(awk -v k="$hwm" 'BEGIN {printf "%.1f", k / 1024}') ${ff:--} ${pl:--} ${fs:-- - - -} \
$(awk -v a="$x0" -v b="$x1" -v t="$tck" -v s="$seconds" 'BEGIN {printf "%.1f", 100 * (b - a) / t / s}')"
    [ -n "${MEASURE_KEEP:-}" ] || rm -rf "$prefs"
}

report() {
    local name=$1; shift
    local rows=() b
    for _ in $(seq "$runs"); do
        for b in "${!bins[@]}"; do
            run_bin=${bins[$b]}
            rows+=("$b $(one_run "$@")")
        done
    done
    local cols=(cpu% peakMB firstFrameMs startMs intervalMed intervalP99 frameCpuMed frameCpuP99 xserverCpu%)
    for b in "${!bins[@]}"; do
        local mine
        mine=$(printf '%s\n' "${rows[@]}" | awk -v b="$b" '$1 == b {$1 = ""; sub(/^ /, ""); print}')
        printf '%s\n' "$mine" | sed "s/^/  ${labels[$b]}$name run: /"
        local out="  ${labels[$b]}$name median:"
        for i in "${!cols[@]}"; do
            out+=" ${cols[$i]}=$(printf '%s\n' "$mine" | awk -v c=$(( i + 1 )) '$c != "-" {print $c}' | median)"
        done
        echo "$out"
    done
}

echo "measure: ${bins[*]}, $runs runs of ${seconds} s each, display $DISPLAY${MEASURE_SIZE:+, window $MEASURE_SIZE}"
echo "  (startMs: level playable for the bot, main menu shown for the others)"
cases=${MEASURE_CASES:-sandbox bot menu}
for c in $cases; do
    case $c in
        sandbox) report sandbox --sandbox --balls 200 --frame-stats ;;
        bot) report bot --level 15-7 --bot --seed 7 --frame-stats ;;
        menu) report menu --frame-stats ;;
        map) report map --input "$maplog" --frame-stats ;;
        *) echo "measure: unknown case $c" >&2; exit 1 ;;
    esac
done
