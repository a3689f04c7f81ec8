#!/usr/bin/env bash
# Recording a whole reading of the bundled issue (the title, the menu, a
# section, an entry and the way out, about fifteen seconds of machine time)
# on the headless front end, as MP4, WebM and GIF: the time and CPU each
# takes, its peak resident memory and the file's size, in one run.
# Goal: under 100 MB peak for each.
#
#   bench/recording_memory.sh [BUILD-DIR] [RUNS] [OTHER-VEL3]
#
# OTHER-VEL3, when given, is another vel3 executable (an older build, with
# its vel3-video.so beside it) measured beside it ("other"; this build is
# "this"). Installs hyperfine and GNU time when they are missing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
runs=${2:-3}
other=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys="Enter Down Enter Down Enter Esc Esc Esc"
programs=("$vel3")
labels=(this)
if [[ -n $other ]]; then
  programs+=("$other")
  labels+=(other)
fi

# Peak memory, CPU and size, from GNU time's report of one run.
for i in "${!programs[@]}"; do
  program=${programs[$i]}
  for format in mp4 webm gif; do
    /usr/bin/time -v "$program" "$issue" --keys "$keys" --record "$work/reading.$format" \
      2>"$work/time.txt" >/dev/null
    awk -v program="${labels[$i]}" -v format="$format" -v size="$(stat -c %s "$work/reading.$format")" '
      /Maximum resident set size/ { peak = $NF / 1024 }
      /User time/ { user = $NF }
      /System time/ { sys = $NF }
      /Elapsed \(wall clock\)/ { wall = $NF }
      END { printf "%-5s %-5s peak %6.1f MB  cpu %6.2f s  wall %s  file %.2f MB\n",
                   program, format, peak, user + sys, wall, size / 1e6 }' "$work/time.txt"
  done
done

# Whole-process times side by side.
commands=()
for i in "${!programs[@]}"; do
  for format in mp4 webm gif; do
    commands+=(-n "${labels[$i]} $format"
      "${programs[$i]} $issue --keys '$keys' --record $work/timed.$format")
  done
done
hyperfine --warmup 1 --runs "$runs" "${commands[@]}"
