#!/usr/bin/env bash
# window_manager_test.sh VEL3 ISSUE: vel3's window under a window manager
# (openbox) on a 1920x1080 X server in memory (Xvfb), as xprop and xwininfo
# see it: named "vel3 — issue" in UTF-8 (_NET_WM_NAME) and in Latin-1
# (WM_NAME), and opened at least 1.8 times the picture's height (540 lines);
# with --integer-scale at a whole multiple of the picture (720x540 once the
# title bar is there).
set -euo pipefail
vel3=$1
issue=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window_manager: $*" >&2; exit 1; }
# xprop shows a UTF-8 name as it is only in a UTF-8 locale (else as octal
# escapes); C.UTF-8 is on every Debian system.
export LC_ALL=C.UTF-8

# On a system that has never built its font cache (a new machine, a clean CI)
# the window is not framed for half a minute: the cache is built first.
fc-cache
# Xvfb picks a free display and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && break
  sleep 0.1
done
[[ $(xprop -root _NET_SUPPORTING_WM_CHECK) == *"window id"* ]] || fail "openbox did not start"

# Starts vel3 with ARGUMENTS and sets `window` to its window's id once openbox
# has framed it (its _NET_FRAME_EXTENTS are set) and vel3 has fitted it to the
# screen with the frame.
open_vel3() {
  "$vel3" "$issue" --frontend window "$@" >"$work/vel3.log" 2>&1 &
  vel3_pid=$!
  pids+=("$vel3_pid")
  window=""
  # A loaded machine (the whole suite at once) may take a while.
  for _ in $(seq 300); do
    window=$(xwininfo -root -tree | awk '/"vel3/ && !found { print $1; found = 1 }')
    [[ -n $window && $(xprop -id "$window" _NET_FRAME_EXTENTS) == *=* ]] && break
    window=""
    sleep 0.1
  done
  [[ -n $window ]] || fail "no vel3 window appeared (vel3 $(kill -0 "$vel3_pid" 2>/dev/null && echo still runs || echo has ended)): $(cat "$work/vel3.log")"
  sleep 1
}
height_of_window() { xwininfo -id "$window" | awk '/Height:/ { print $2 }'; }
width_of_window() { xwininfo -id "$window" | awk '/Width:/ { print $2 }'; }
close_vel3() {
  kill "$vel3_pid"
  wait "$vel3_pid" || true
}

open_vel3
name=$(xprop -id "$window" _NET_WM_NAME)
[[ $name == '_NET_WM_NAME(UTF8_STRING) = "vel3 — issue"' ]] || fail "the UTF-8 name is $name"
latin1_name=$(xprop -id "$window" WM_NAME)
[[ $latin1_name == 'WM_NAME(STRING) = "vel3 - issue"' ]] || fail "the Latin-1 name is $latin1_name"
height=$(height_of_window)
((height * 10 >= 540 * 18)) || fail "the window opened $height lines tall, less than 1.8 x 540"
close_vel3

open_vel3 --integer-scale
size="$(width_of_window)x$(height_of_window)"
[[ $size == 720x540 ]] || fail "with --integer-scale the window opened at $size, not 720x540"
close_vel3
echo "window_manager: '$name', $height lines tall; $size with --integer-scale"
