#!/usr/bin/env bash
# Whole-process time of a headless reading (the title, the menu, a section, an
# article paged through to its end, the farewell) with and without --trace,
# side by side with hyperfine, and the ratio of the two. Goal: the traced run
# within 1.5 times the plain one.
#
#   bench/headless_trace.sh [BUILD-DIR]
#
# Installs hyperfine when it is missing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
. "$top/bench/reader_under_test.sh" "${1:-}"
keys="Space Down Enter Enter PgDn PgDn PgDn End Esc Esc Esc"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A run ends with status 254 when its key script is used up, which is no failure here.
hyperfine --warmup 3 --min-runs 20 -N -i --export-json "$scratch/times.json" \
  -n plain "$vel3 --keys '$keys' $issue" \
  -n trace "$vel3 --keys '$keys' --trace $scratch/trace.txt $issue" >&2
python3 - "$scratch/times.json" "$scratch/trace.txt" <<'PYTHON'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
frames = sum(1 for _ in open(sys.argv[2]))
print(f"plain {results['plain'] * 1000:.1f} ms, with --trace {results['trace'] * 1000:.1f} ms "
      f"({frames} frames traced): {results['trace'] / results['plain']:.2f} times")
PYTHON
