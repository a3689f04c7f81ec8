#!/usr/bin/env bash
# Whole-process time of a headless reading written out as --frames (a PNG a
# frame), and the pictures' count and size. With a second vel3 (an older
# build, say) both are timed side by side in one hyperfine run and compared.
# Goal: at least 4 times as fast as the RGBA pictures written before.
#
#   bench/headless_frames.sh [BUILD-DIR [OTHER-VEL3]]
#
# Installs hyperfine when it is missing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
other=${2:-}
keys="Space Down Enter Enter PgDn PgDn PgDn End Esc Esc Esc"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
commands=(-n this "rm -rf $scratch/this && $vel3 --keys '$keys' --frames $scratch/this $issue")
if [[ -n $other ]]; then
  commands+=(-n other "rm -rf $scratch/other && $other --keys '$keys' --frames $scratch/other $issue")
fi
# A run ends with status 254 when its key script is used up, which is no failure here.
hyperfine --warmup 1 --min-runs 5 -i --export-json "$scratch/times.json" "${commands[@]}" >&2
python3 - "$scratch" <<'PYTHON'
import json, os, sys
scratch = sys.argv[1]
times = {r["command"]: r["mean"] for r in json.load(open(f"{scratch}/times.json"))["results"]}
for name, mean in times.items():
    files = os.listdir(f"{scratch}/{name}")
    size = sum(os.path.getsize(f"{scratch}/{name}/{f}") for f in files)
    print(f"{name}: {mean:.2f} s for {len(files)} pictures, {size / 1e6:.1f} MB")
if "other" in times:
    print(f"this one {times['other'] / times['this']:.2f} times as fast")
PYTHON
