#!/usr/bin/env bash
# `vel3-pack render` of 25 rows of text-mode art against ansilove's rendering
# of the same file (80 columns, 9-dot cells), whole process, paired in one
# hyperfine run, and the sizes of the two PNG files, for three pictures: blocks
# and shades in every colour with words, random cells (any character, any
# colours), and a real screen (the bundled issue's neon.ans). Goal: on
# every picture at least 3 times faster and a smaller file.
#
#   bench/render_vs_ansilove.sh [BUILD-DIR] [RUNS]
#
# Installs hyperfine and ansilove when they are missing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
build=${1:-${VEL3_BUILD_DIR:-$top/build}}
pack=$build/tools/pack/vel3-pack
if [[ ! -x $pack ]]; then
  echo "no vel3-pack in $build: build it first (scripts/build)" >&2
  exit 1
fi

runs=${2:-30}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# 25 rows of 79 columns (80 would wrap at once): blocks and shades in every
# colour, and words; and 25 rows of 80 random cells, as a binary screen.
python3 - "$scratch" <<'PYTHON'
import random, sys
rows = []
for row in range(25):
    cells = ""
    for cell in range(8):
        cells += f"\x1b[{30 + (row + cell) % 8};{40 + (row + 2 * cell) % 8}m\xdb\xb2\xb1\xb0 text "
    rows.append(cells[:-1] + "\x1b[0m")
open(f"{sys.argv[1]}/blocks.ans", "wb").write("\r\n".join(rows).encode("latin-1"))
random.seed(31)
open(f"{sys.argv[1]}/random.bin", "wb").write(bytes(random.randrange(256) for _ in range(25 * 160)))
PYTHON
cp "$top/issue/asc11/neon.ans" "$scratch/screen.ans"
pictures=(blocks.ans random.bin screen.ans)
commands=()
for picture in "${pictures[@]}"; do
  name=${picture%.*}
  commands+=(-n "ansilove $name" "ansilove -c 80 -b 9 -o $scratch/$name-ansilove.png $scratch/$picture"
             -n "vel3-pack $name" "$pack render --font adapter --rows all $scratch/$picture $scratch/$name-vel3.png")
done
hyperfine --warmup 3 --runs "$runs" -N --export-json "$scratch/times.json" "${commands[@]}" >&2
python3 - "$scratch" "${pictures[@]}" <<'PYTHON'
import json, os, sys
scratch = sys.argv[1]
times = {r["command"]: r["mean"] for r in json.load(open(f"{scratch}/times.json"))["results"]}
for picture in sys.argv[2:]:
    name = picture.rsplit(".", 1)[0]
    ansilove, vel3 = times[f"ansilove {name}"], times[f"vel3-pack {name}"]
    sizes = [os.path.getsize(f"{scratch}/{name}-{who}.png") for who in ("ansilove", "vel3")]
    print(f"{name}: ansilove {ansilove * 1000:.1f} ms, {sizes[0]} bytes; vel3-pack render "
          f"{vel3 * 1000:.1f} ms, {sizes[1]} bytes ({sizes[1] / sizes[0]:.2f}x): "
          f"{ansilove / vel3:.2f} times as fast")
PYTHON
