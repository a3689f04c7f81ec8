#!/usr/bin/env bash
# Processor time of the terminal and window front ends while the reader sits
# on the title scroller and then idles on the main menu, each for a number of
# seconds (10 by default): the terminal inside tmux, the window under Xvfb.
#
#   bench/frontend_cpu.sh [BUILD-DIR] [SECONDS]
#
# Needs tmux for the terminal, and Xvfb (Debian package xvfb), a C compiler
# and the X11 headers for the window; a front end whose tools are missing is
# skipped. The figures are percentages of one core taken by the vel3 process
# alone, and, in brackets, by the tmux server or the X server that shows it.
# Goals: under 1% idle on the menu, under 5% with the scroller.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VEL3_BUILD_DIR:-$top/build}}
seconds=${2:-10}
vel3=$build/src/app/vel3
issue=$build/issue
ticks_per_second=$(getconf CLK_TCK)
# Time for the title to fade in, and for the title to slide out and the menu
# to come in after Enter.
title_settles=3
menu_settles=4

if [[ ! -x $vel3 || ! -f $issue/Vel3.Dat ]]; then
  echo "no vel3 or issue in $build: build it first (scripts/build)" >&2
  exit 1
fi

work=$(mktemp -d)
started_pids=()
cleanup() {
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [[ -n ${tmux_socket:-} ]]; then tmux -L "$tmux_socket" kill-server 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Percent of one core that the processes used over the next $seconds.
measure() {
  local before=() pid
  for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
  sleep "$seconds"
  local i=0 figures=()
  for pid in "$@"; do
    local after
    after=$(cpu_ticks "$pid")
    figures+=("$(awk -v t=$((after - before[i])) -v s="$seconds" -v hz="$ticks_per_second" \
      'BEGIN { printf "%.1f%%", 100 * t / (s * hz) }')")
    i=$((i + 1))
  done
  echo "${figures[@]}"
}

report() {
  local front_end=$1 phase=$2 own=$3 server=$4
  printf '%-9s %-22s %7s   (%s %s)\n' "$front_end" "$phase" "$own" "$5" "$server"
}

run_phases() {
  local front_end=$1 vel3_pid=$2 server_pid=$3 server_name=$4 press_enter=$5
  sleep "$title_settles"
  read -r own server <<<"$(measure "$vel3_pid" "$server_pid")"
  report "$front_end" "title scroller" "$own" "$server" "$server_name"
  $press_enter
  sleep "$menu_settles"
  read -r own server <<<"$(measure "$vel3_pid" "$server_pid")"
  report "$front_end" "idle on the main menu" "$own" "$server" "$server_name"
}

bench_terminal() {
  if ! command -v tmux >/dev/null; then
    echo "terminal: skipped, no tmux"
    return
  fi
  tmux_socket=vel3-bench-$$
  tmux -L "$tmux_socket" new-session -d -x 100 -y 30 \
    "TERM=xterm-256color exec '$vel3' --frontend terminal '$issue'"
  local pid server
  pid=$(tmux -L "$tmux_socket" list-panes -F '#{pane_pid}')
  server=$(tmux -L "$tmux_socket" display-message -p '#{pid}')
  press_enter_in_tmux() { tmux -L "$tmux_socket" send-keys Enter; }
  run_phases terminal "$pid" "$server" "tmux server" press_enter_in_tmux
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  tmux_socket=
}

bench_window() {
  if ! command -v Xvfb >/dev/null; then
    echo "window: skipped, no Xvfb (Debian package xvfb)"
    return
  fi
  if ! cc -O2 -o "$work/x11_press_key" "$top/bench/x11_press_key.c" -lX11 2>"$work/cc.log"; then
    echo "window: skipped, cannot build the key presser: $(head -1 "$work/cc.log")"
    return
  fi
  local display=99
  while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  local xvfb=$!
  started_pids+=("$xvfb")
  sleep 1
  DISPLAY=":$display" "$vel3" --frontend window --no-linger "$issue" >"$work/window.log" 2>&1 &
  local pid=$!
  started_pids+=("$pid")
  press_enter_in_window() { DISPLAY=":$display" "$work/x11_press_key" vel3 Return; }
  run_phases window "$pid" "$xvfb" "X server" press_enter_in_window
  kill "$pid" "$xvfb" 2>/dev/null || true
}

echo "processor time, percent of one core, over $seconds s each"
bench_terminal
bench_window
