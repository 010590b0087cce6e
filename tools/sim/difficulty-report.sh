#!/usr/bin/env bash
# The difficulty curve as a person would meet it: plays every one of the 78
# levels with seeds 1 ... N with the simulator's human player (--human) and
# prints, per level and per stage, the share of runs won, the mean game time,
# the mean shots fired and the mean points over the score target (won runs),
# then the levels that stand out from their neighbours.
#
#   tools/sim/difficulty-report.sh [SEEDS] [JOBS] [SIM] [--bot]
#     SEEDS  seeds per level (default 10)
#     JOBS   runs at once (default: half the cores)
#     SIM    the simulator (default build/tools/sim/broadside-sim)
#     --bot  the built-in (near-perfect) player instead, for comparison
#   FIRST_SEED=N  seeds N ... N+SEEDS-1 instead (tune maps on other seeds than
#                 the ones the curve is reported on)
#
# Needs only bash, xargs and awk. The raw final lines go to
# $REPORT_RAW (default: a temporary file, removed afterwards); with
# REPORT_FROM=FILE no level is played and FILE's lines are summed up instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
seeds=${1:-10}
first=${FIRST_SEED:-1}
[[ "$first" =~ ^[0-9]+$ ]] || { echo "difficulty-report: FIRST_SEED must be a whole number" >&2; exit 2; }
last=$(( first + seeds - 1 ))
jobs=${2:-$(( ($(nproc) + 1) / 2 ))}
sim=${3:-build/tools/sim/broadside-sim}
mode=--human
[[ "${4:-}" == "--bot" ]] && mode=--bot
[[ -n "${REPORT_FROM:-}" || -x "$sim" ]] || { echo "difficulty-report: no simulator at $sim (build it first)" >&2; exit 2; }

sizes=(4 4 4 4 4 5 5 5 5 6 6 6 6 7 7)
runs=()
for stage in $(seq 1 15); do
  for level in $(seq 1 "${sizes[stage-1]}"); do
    for seed in $(seq "$first" "$last"); do runs+=("$stage-$level $seed"); done
  done
done

if [[ -n "${REPORT_FROM:-}" ]]; then
  raw=$REPORT_FROM
else
  raw=${REPORT_RAW:-$(mktemp)}
  cleanup() { [[ -n "${REPORT_RAW:-}" ]] || rm -f "$raw"; }
  trap cleanup EXIT
  printf '%s\n' "${runs[@]}" |
    xargs -P "$jobs" -L 1 sh -c '"$0" --level "$1" --seed "$2" '"$mode"' | tail -n 1' "$sim" > "$raw"
fi

awk -v first="$first" -v last="$last" -v mode="$mode" '
function num(key,   m) { if (match($0, "\"" key "\":[-0-9.]+")) { m = substr($0, RSTART, RLENGTH); sub(/^[^:]*:/, "", m); return m + 0 } return 0 }
function str(key,   m) { if (match($0, "\"" key "\":\"[^\"]*\"")) { m = substr($0, RSTART, RLENGTH); sub(/^[^:]*:"/, "", m); sub(/"$/, "", m); return m } return "" }
{
  lv = str("level"); split(lv, p, "-"); st = p[1] + 0; id = num("levelId")
  name[id] = lv; stageOf[id] = st; n[id]++
  won = str("outcome") == "won"
  w[id] += won; secs[id] += num("seconds"); shots[id] += num("shots")
  if (won) { over[id] += num("points") - num("target"); ratio[id] += num("points") / (num("target") > 0 ? num("target") : 1) }
  S_n[st]++; S_w[st] += won; S_s[st] += num("seconds"); S_sh[st] += num("shots")
  if (won) { S_o[st] += num("points") - num("target") }
  if (id > maxId) maxId = id
}
END {
  printf "Player: %s, seeds %d ... %d per level\n\n", mode == "--human" ? "human (--human)" : "built-in bot (--bot)", first, last
  # The bot'"'"'s final line has no target: its columns give plain points.
  over_h = mode == "--human" ? "mean points over target (won)" : "mean points (won)"
  ratio_h = mode == "--human" ? "points / target (won)" : "points (won)"
  printf "| Level | won | mean s | mean shots | %s | %s |\n|---|---|---|---|---|---|\n", over_h, ratio_h
  for (i = 0; i <= maxId; i++) {
    o = w[i] ? sprintf("%.0f", over[i] / w[i]) : "-"; r = w[i] ? sprintf("%.2f", ratio[i] / w[i]) : "-"
    printf "| %s | %d/%d | %.0f | %.0f | %s | %s |\n", name[i], w[i], n[i], secs[i] / n[i], shots[i] / n[i], o, r
  }
  printf "\n| Stage | win share | mean s | mean shots | %s |\n|---|---|---|---|---|\n", over_h
  total = 0; totalW = 0
  for (s = 1; s <= 15; s++) {
    if (!S_n[s]) continue
    o = S_w[s] ? sprintf("%.0f", S_o[s] / S_w[s]) : "-"
    printf "| %d | %.2f | %.0f | %.0f | %s |\n", s, S_w[s] / S_n[s], S_s[s] / S_n[s], S_sh[s] / S_n[s], o
    total += S_n[s]; totalW += S_w[s]
  }
  printf "\nAll levels: %d of %d runs won (%.2f)\n", totalW, total, totalW / total
  # A level stands out when its win share is 0.35 or more away from the mean
  # of the levels next to it in playing order.
  printf "\nStand-outs (win share vs. the mean of the levels before and after it):\n"
  any = 0
  for (i = 0; i <= maxId; i++) {
    k = 0; m = 0
    if (i > 0) { m += w[i-1] / n[i-1]; k++ }
    if (i < maxId) { m += w[i+1] / n[i+1]; k++ }
    m /= k; d = w[i] / n[i] - m
    if (d >= 0.35 || d <= -0.35) { how = (d > 0) ? "easier" : "harder"; printf "  %s: %.2f vs %.2f (%s)\n", name[i], w[i] / n[i], m, how; any = 1 }
  }
  if (!any) print "  none"
}' "$raw"
