#!/usr/bin/env bash
# Records again the touch logs that tests/app replays. Needed whenever a
# change to the game (a track, a cannon, a timing) makes the old runs play
# out differently: the tests then say that a replay did not win.
#   tests/data/make-logs.sh BUILD_FOLDER
# Each log is a run of the bot, recorded by the program; a replay with the
# same seed plays the same game. Each log's "# expect:" line gives the game
# times of its run that the tests take their pictures by.
set -euo pipefail
build=$(cd "${1:?usage: make-logs.sh BUILD_FOLDER}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
game="$build/app/broadside"
export BROADSIDE_ASSETS="$build/assets"

# The game time of the first log line matching $2 in file $1 ("" if none).
at() { grep -m1 -E "$2" "$1" | sed -E 's/.* at ([0-9.]+) s \(frame.*/\1/' || true; }
# The frame of that line.
frame() { grep -m1 -E "$2" "$1" | sed -E 's/.* \(frame ([0-9]+),.*/\1/' || true; }
# Writes log $1 (the recording) to $2 under the comment lines that follow.
save() {
    local rec=$1 out=$2
    shift 2
    { printf '%s\n' "$@"; grep -v '^#' "$rec"; } >"$out"
}
# Runs the program; fails unless its log ($1) tells that level $2 was won.
play() {
    local err=$1 level=$2
    shift 2
    "$game" --offscreen "$@" 2>"$err" >/dev/null
    # The game's log lines go to broadside.log in the --prefs folder.
    local prev="" a
    for a in "$@"; do
        [ "$prev" = "--prefs" ] && [ -f "$a/broadside.log" ] && cat "$a/broadside.log" >>"$err"
        prev=$a
    done
    grep -q "boot: level $level won" "$err" || { echo "level $level not won: $*" >&2; tail -5 "$err" >&2; exit 1; }
}

# --- Level 1-1 on the design shape, seed 4.
play "$tmp/l11.err" 1-1 --level 1-1 --seed 4 --bot --record "$tmp/l11.txt" --at 70 --prefs "$tmp/p11"
save "$tmp/l11.txt" "$here/level-1-1-seed4.txt" \
    "# level 1-1, seed 4: the bot at 800x480" \
    "# expect: points $(at "$tmp/l11.err" 'level 1-1 first points') won $(at "$tmp/l11.err" 'level 1-1 won')"

# --- Level 1-4, seed 3, on the design shape and on 4:3, each replayed on its
# own shape (the play is the same on every shape, but the map's pixels and
# the bot's touches on them are not, so the bot plays each its own way).
play "$tmp/l14.err" 1-4 --level 1-4 --seed 3 --bot --record "$tmp/l14.txt" --at 70 --prefs "$tmp/p14"
save "$tmp/l14.txt" "$here/level-1-4-seed3.txt" \
    "# level 1-4, seed 3: the bot at 800x480" \
    "# expect: points $(at "$tmp/l14.err" 'level 1-4 first points') won $(at "$tmp/l14.err" 'level 1-4 won')"
play "$tmp/l14q.err" 1-4 --size 1024x768 --level 1-4 --seed 3 --bot --record "$tmp/l14q.txt" --at 70 --prefs "$tmp/p14q"
save "$tmp/l14q.txt" "$here/level-1-4-seed3-4x3.txt" \
    "# level 1-4, seed 3: the bot at 1024x768" \
    "# expect: points $(at "$tmp/l14q.err" 'level 1-4 first points') won $(at "$tmp/l14q.err" 'level 1-4 won')"

# --- The game from the main menu, seed 8: play (log frame 60), the level-1
# thumb on the map (frame 120), level 1-1 played by the bot, and "Next" on
# the level-complete window 2.5 s after the win (its count-up is over by then).
# Recorded on the design shape and on 4:3, each replayed on its own shape
# (the menus' and the map's touches are placed for the shape).
flow() {
    local size=$1 out=$2 tag=$3
    printf '%s\n' "60 down 420 330" "62 up 420 330" "120 down 190 254" "122 up 190 254" >"$tmp/menu-$tag.txt"
    play "$tmp/flow1-$tag.err" 1-1 --size "$size" --seed 8 --input "$tmp/menu-$tag.txt" --bot --at 120 --prefs "$tmp/pf1-$tag"
    local next=$(($(frame "$tmp/flow1-$tag.err" 'level 1-1 won') + 150))
    printf '%s\n' "$next down 400 345" "$((next + 2)) up 400 345" >>"$tmp/menu-$tag.txt"
    play "$tmp/flow-$tag.err" 1-1 --size "$size" --seed 8 --input "$tmp/menu-$tag.txt" --bot --record "$tmp/flow-$tag.txt" \
        --at "$(((next + 600) / 60))" --prefs "$tmp/pf-$tag"
    [ "$(grep -c 'boot: level-select map shown' "$tmp/flow-$tag.err")" -ge 2 ] ||
        { echo "Next did not lead back to the map ($size)" >&2; exit 1; }
    local start
    start=$(frame "$tmp/flow-$tag.err" 'gameplay page shown')
    grep -v '^#' "$tmp/flow-$tag.txt" | awk -v start="$start" -v nxt="$next" '
        $1 == 60 && !m { print "# the play button"; m = 1 }
        $1 == 120 && !t { print "# the level-1 thumb on the map"; t = 1 }
        $1 > start && $1 < nxt && !b { print "# level 1-1 (shown in frame " start "), the bot'"'"'s touches"; b = 1 }
        $1 == nxt && !n { print "# Next on the level-complete window"; n = 1 }
        { print }' >"$tmp/flow-notes-$tag.txt"
    save "$tmp/flow-notes-$tag.txt" "$here/$out" \
        "# From the main menu, seed 8, at $size: play, the level-1 thumb, level 1-1 played by the bot, Next." \
        "# expect: level $(at "$tmp/flow-$tag.err" 'gameplay page shown') points $(at "$tmp/flow-$tag.err" 'level 1-1 first points') won $(at "$tmp/flow-$tag.err" 'level 1-1 won') next $next"
}
flow 800x480 flow-menu-to-level-2-seed8.txt design
flow 1024x768 flow-menu-to-level-2-seed8-4x3.txt 4x3
echo "logs written to $here"
