#!/usr/bin/env bash
# Processor time and wake-ups of the terminal and window front ends while the
# reader sits on the title scroller, idles on the main menu and then on the
# first section's list with its spinning caption, each for a number of seconds
# (10 by default): the terminal inside tmux, the window under Xvfb.
#
#   bench/frontend_cpu.sh [BUILD-DIR] [SECONDS]
#
# Installs tmux and Xvfb when they are missing. The figures are percentages
# of one core taken by the vel3 process alone, its wake-ups a second (the times its threads went to sleep and were
# woken or preempted: context switches, from /proc), and, in brackets, the
# processor time of the tmux server or the X server that shows it.
# Goals: idle on the menu at most 0.1% and 10 wake-ups a second; the title
# scroller and the spinner at most 0.5%.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
seconds=${2:-10}
ticks_per_second=$(getconf CLK_TCK)
# Time for the title to come in (the screen fades out, then the title fades
# in: about 4 s), and for the title to slide out and the menu to come in after
# Enter.
title_settles=5
menu_settles=4
# Time for the menu to give way to the first section's list after Enter.
section_settles=6

. "$top/bench/x_display.sh"

cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Context switches of every thread of a process so far.
context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { total += $2 } END { print total + 0 }'
}

percent() {
  awk -v t="$1" -v s="$seconds" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.2f%%", 100 * t / (s * hz) }'
}

# Over the next $seconds: the percent of one core the vel3 process used, its
# wake-ups a second, and the percent the server used.
measure() {
  local pid=$1 server=$2
  local ticks_before switches_before server_before
  ticks_before=$(cpu_ticks "$pid")
  switches_before=$(context_switches "$pid")
  server_before=$(cpu_ticks "$server")
  sleep "$seconds"
  local ticks switches server_ticks
  ticks=$(($(cpu_ticks "$pid") - ticks_before))
  switches=$(($(context_switches "$pid") - switches_before))
  server_ticks=$(($(cpu_ticks "$server") - server_before))
  echo "$(percent "$ticks") $(awk -v n="$switches" -v s="$seconds" 'BEGIN { printf "%.1f", n / s }') \
$(percent "$server_ticks")"
}

report() {
  local front_end=$1 phase=$2 own=$3 wake_ups=$4 server=$5 server_name=$6
  printf '%-9s %-26s %7s %7s/s   (%s %s)\n' "$front_end" "$phase" "$own" "$wake_ups" \
    "$server_name" "$server"
}

run_phases() {
  local front_end=$1 vel3_pid=$2 server_pid=$3 server_name=$4 press_enter=$5
  local own wake_ups server
  sleep "$title_settles"
  read -r own wake_ups server <<<"$(measure "$vel3_pid" "$server_pid")"
  report "$front_end" "title scroller" "$own" "$wake_ups" "$server" "$server_name"
  $press_enter
  sleep "$menu_settles"
  read -r own wake_ups server <<<"$(measure "$vel3_pid" "$server_pid")"
  report "$front_end" "idle on the main menu" "$own" "$wake_ups" "$server" "$server_name"
  $press_enter
  sleep "$section_settles"
  read -r own wake_ups server <<<"$(measure "$vel3_pid" "$server_pid")"
  report "$front_end" "section list spinner" "$own" "$wake_ups" "$server" "$server_name"
}

bench_terminal() {
  local socket=vel3-bench-$$
  tmux -L "$socket" new-session -d -x 100 -y 30 \
    "TERM=xterm-256color exec '$vel3' --frontend terminal '$issue'"
  local pid server
  pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
  server=$(tmux -L "$socket" display-message -p '#{pid}')
  started_pids+=("$server")
  press_enter_in_tmux() { tmux -L "$socket" send-keys Enter; }
  run_phases terminal "$pid" "$server" "tmux server" press_enter_in_tmux
  tmux -L "$socket" kill-server 2>/dev/null || true
}

bench_window() {
  start_x_server 1280x1024
  DISPLAY=":$display" "$vel3" --frontend window --no-linger "$issue" >"$work/window.log" 2>&1 &
  local pid=$!
  started_pids+=("$pid")
  press_enter_in_window() { press_key Return; }
  run_phases window "$pid" "$xvfb" "X server" press_enter_in_window
  kill "$pid" "$xvfb" 2>/dev/null || true
}

echo "processor time (percent of one core) and wake-ups of vel3, over $seconds s each"
bench_terminal
bench_window
