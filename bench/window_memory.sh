#!/usr/bin/env bash
# Resident memory of the window front end under Xvfb: the reader on the title
# and then on the main menu, in a window of its default size and fullscreen,
# on X screens of 1366x768, 1920x1080 and 3840x2160. Also says whether an
# OpenGL library is mapped into the process (it should not be: Xvfb renders
# nothing directly, so SDL's software renderer is chosen without loading GL).
#
#   bench/window_memory.sh [BUILD-DIR] [SECONDS]
#
# Installs Xvfb when it is missing.
# Goal: at most 40 MB resident.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
settle=${2:-4}

. "$top/bench/x_display.sh"

resident_mb() {
  awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

gl_mapped() {
  if grep -qE 'libGL|libEGL|_dri\.so|libLLVM' "/proc/$1/maps"; then echo "GL mapped"; else echo "no GL"; fi
}

printf '%-10s %-11s %9s %9s  %s\n' screen window title menu libraries
for screen in 1366x768 1920x1080 3840x2160; do
  start_x_server "$screen"
  for mode in default fullscreen; do
    options=(--frontend window --no-linger)
    [[ $mode == fullscreen ]] && options+=(--fullscreen)
    DISPLAY=":$display" "$vel3" "${options[@]}" "$issue" >"$work/window.log" 2>&1 &
    pid=$!
    started_pids+=("$pid")
    sleep "$settle"
    on_title=$(resident_mb "$pid")
    press_key Return
    sleep "$settle"
    printf '%-10s %-11s %6s MB %6s MB  %s\n' "$screen" "$mode" "$on_title" "$(resident_mb "$pid")" \
      "$(gl_mapped "$pid")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
done
