#!/usr/bin/env bash
# Processor time of the window front end while every frame changes: the
# split-screen sine wipe that brings the main menu back over the section list,
# on an X screen of a laptop's 1366x768 (Xvfb), fullscreen beside the default
# window and the window at a whole multiple (--integer-scale), in turns, in
# one run. Each launch of the reader goes to the main menu, then into the
# section list and out of it (Esc) again and again; each time out, the
# percent of one core that vel3 took is measured over the wipe's first
# seconds, and, in brackets, that of the X server that shows it.
#
#   bench/window_wipe_cpu.sh [BUILD-DIR] [RUNS] [WIPES] [OTHER-VEL3]
#
# RUNS launches of each kind (3 by default), WIPES wipes each (3 by default).
# OTHER-VEL3, when given, is another vel3 executable measured in the same
# turns (an older build, say), with the issue of BUILD-DIR.
# Installs Xvfb when it is missing.
# Goal: fullscreen during the wipe at most 8% of one core.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
runs=${2:-3}
wipes=${3:-3}
other=${4:-}
screen=1366x768
ticks_per_second=$(getconf CLK_TCK)
# The screen fades out and the title fades in (about 4 s); after Enter the
# title slides out and the menu comes in; after the next Enter the section
# picture slides and scrolls in with its list.
title_settles=5
menu_settles=4
section_settles=6
# The wipe takes 400 frames of 15 ms, the last 25 still: measured from a
# moment after Esc, over most of its moving part.
wipe_starts=0.3
wipe_measured=5
wipe_ends=1.5

if [[ -n $other && ! -x $other ]]; then
  echo "no vel3 at $other" >&2
  exit 1
fi

. "$top/bench/x_display.sh"

cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

percent() {
  awk -v t="$1" -v s="$wipe_measured" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.1f", 100 * t / (s * hz) }'
}

start_x_server "$screen"

# One launch: prints the wipes' percents of vel3 and then of the X server.
measure_launch() {
  local program=$1
  shift
  DISPLAY=":$display" "$program" --frontend window --no-linger "$@" "$issue" \
    >"$work/window.log" 2>&1 &
  local pid=$!
  started_pids+=("$pid")
  sleep "$title_settles"
  press_key Return
  sleep "$menu_settles"
  local own=() server=()
  for ((wipe = 0; wipe < wipes; ++wipe)); do
    press_key Return
    sleep "$section_settles"
    press_key Escape
    sleep "$wipe_starts"
    local before server_before
    before=$(cpu_ticks "$pid")
    server_before=$(cpu_ticks "$xvfb")
    sleep "$wipe_measured"
    own+=("$(percent $(($(cpu_ticks "$pid") - before)))")
    server+=("$(percent $(($(cpu_ticks "$xvfb") - server_before)))")
    sleep "$wipe_ends"
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "${own[*]} | ${server[*]}"
}

kinds=("fullscreen --fullscreen" "default" "integer --integer-scale")
programs=("vel3=$vel3")
[[ -n $other ]] && programs+=("other=$other")

echo "percent of one core during the sine wipe on a ${screen} screen, over $wipe_measured s" \
  "of each wipe ($runs launches of $wipes wipes each); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A results
for ((run = 1; run <= runs; ++run)); do
  for entry in "${programs[@]}"; do
    name=${entry%%=*}
    program=${entry#*=}
    for kind in "${kinds[@]}"; do
      read -r label options <<<"$kind"
      # shellcheck disable=SC2086 # the options are words
      line=$(measure_launch "$program" $options)
      printf '%-6s %-11s run %d: vel3 %s (X server %s)\n' "$name" "$label" "$run" \
        "${line%% |*}" "${line##*| }"
      results[$name/$label]+=" ${line%% |*}"
      results[$name/$label/server]+=" ${line##*| }"
    done
  done
done

# The median of the numbers given and, in brackets, the smallest and largest.
summary() {
  tr ' ' '\n' <<<"$1" | grep . | sort -g |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                              printf "%.1f%% (%s-%s)", m, v[1], v[NR] }'
}

echo "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %-11s %-20s %s\n' "" "" "vel3 median (range)" "X server median (range)"
for entry in "${programs[@]}"; do
  name=${entry%%=*}
  for kind in "${kinds[@]}"; do
    read -r label _ <<<"$kind"
    printf '%-6s %-11s %-20s %s\n' "$name" "$label" "$(summary "${results[$name/$label]}")" \
      "$(summary "${results[$name/$label/server]}")"
  done
done
