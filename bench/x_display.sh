# Sourced by the benchmark scripts that run the window under Xvfb: a folder
# for their files (work), the processes they start (added to started_pids)
# ended when they end, the key presser built, and an X server in memory.
#
#   . "$top/bench/x_display.sh"
#   start_x_server 1366x768   # sets display (its number) and xvfb (its pid)
#   press_key Return          # in the window named vel3 on that display
work=$(mktemp -d)
started_pids=()
cleanup() {
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/x11_press_key" "$top/bench/x11_press_key.c" -lX11

start_x_server() {
  display=99
  while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 "${1}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  started_pids+=("$xvfb")
  sleep 1
}

press_key() {
  DISPLAY=":$display" "$work/x11_press_key" vel3 "$1"
}
