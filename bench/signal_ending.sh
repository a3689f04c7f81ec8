#!/usr/bin/env bash
# How soon vel3 ends after SIGTERM, SIGHUP or SIGINT while it records: the
# time from the signal to the process's end, in each front end (headless,
# the terminal inside tmux, the window under Xvfb), with a GIF and with an
# MP4 recording under way, the median of a number of runs (5 by default).
#
#   bench/signal_ending.sh [BUILD-DIR] [RUNS]
#
# Installs tmux and Xvfb when they are missing.
# Goal: under a second in every case (the outputs finished first).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
runs=${2:-5}

. "$top/bench/x_display.sh"
start_x_server 1280x1024
socket=vel3-signal-bench-$$

# Starts vel3 in FRONT-END recording to FILE; prints its process id.
start_vel3() {
  local front_end=$1 file=$2
  case $front_end in
    headless)
      "$vel3" "$issue" --keys "Space +4294967295 Esc" --record "$file" >/dev/null 2>&1 &
      echo $!
      ;;
    terminal)
      tmux -L "$socket" new-session -d -x 100 -y 30 \
        "TERM=xterm-256color exec '$vel3' --frontend terminal --record '$file' '$issue'"
      tmux -L "$socket" list-panes -F '#{pane_pid}'
      ;;
    window)
      DISPLAY=":$display" "$vel3" --frontend window --no-linger --record "$file" "$issue" \
        >/dev/null 2>&1 &
      echo $!
      ;;
  esac
}

# Milliseconds from SIGNAL to the end of process PID.
ending_ms() {
  local pid=$1 signal=$2
  local sent
  sent=$(date +%s%N)
  kill "-$signal" "$pid"
  # Ended once it is gone or a zombie (it is no child of this shell).
  while [[ $(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || echo Z) != Z ]]; do
    sleep 0.005
  done
  echo $((($(date +%s%N) - sent) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-9s %-5s %-7s %s\n' front-end file signal "ms to the end (median of $runs, then the longest)"
for front_end in headless terminal window; do
  for format in gif mp4; do
    for signal in TERM HUP INT; do
      times=()
      for _ in $(seq "$runs"); do
        rm -f "$work/reading.$format"
        pid=$(start_vel3 "$front_end" "$work/reading.$format")
        # Well under way: the recording has begun to be written.
        sleep 2
        times+=("$(ending_ms "$pid" "$signal")")
        tmux -L "$socket" kill-server 2>/dev/null || true
      done
      printf '%-9s %-5s %-7s %5s %5s\n' "$front_end" "$format" "SIG$signal" \
        "$(printf '%s\n' "${times[@]}" | median)" "$(printf '%s\n' "${times[@]}" | sort -n | tail -1)"
    done
  done
done
