#!/usr/bin/env bash
# `vel3-pack render` of 25 rows of ANSI art against ansilove's rendering of the
# same file (80 columns, 9-dot cells), whole process, paired in one hyperfine
# run, and the sizes of the two PNG files. Goal: at least 3 times faster and a
# smaller file.
#
#   bench/render_vs_ansilove.sh [BUILD-DIR]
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

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# 25 rows of 79 columns (80 would wrap at once): blocks and shades in every
# colour, and words.
python3 - "$scratch/art.ans" <<'PYTHON'
import sys
rows = []
for row in range(25):
    cells = ""
    for cell in range(8):
        cells += f"\x1b[{30 + (row + cell) % 8};{40 + (row + 2 * cell) % 8}m\xdb\xb2\xb1\xb0 text "
    rows.append(cells[:-1] + "\x1b[0m")
open(sys.argv[1], "wb").write("\r\n".join(rows).encode("latin-1"))
PYTHON
hyperfine --warmup 3 --min-runs 30 -N --export-json "$scratch/times.json" \
  -n ansilove "ansilove -c 80 -b 9 -o $scratch/ansilove.png $scratch/art.ans" \
  -n vel3-pack "$pack render --rows 25 $scratch/art.ans $scratch/vel3.png" >&2
python3 - "$scratch" <<'PYTHON'
import json, os, sys
scratch = sys.argv[1]
times = {r["command"]: r["mean"] for r in json.load(open(f"{scratch}/times.json"))["results"]}
sizes = {name: os.path.getsize(f"{scratch}/{name}.png") for name in ("ansilove", "vel3")}
print(f"ansilove {times['ansilove'] * 1000:.1f} ms, {sizes['ansilove']} bytes; "
      f"vel3-pack render {times['vel3-pack'] * 1000:.1f} ms, {sizes['vel3']} bytes: "
      f"{times['ansilove'] / times['vel3-pack']:.2f} times as fast")
PYTHON
