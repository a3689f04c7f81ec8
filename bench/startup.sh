#!/usr/bin/env bash
# Start-up of the vel3 command beside /bin/true, whole process, in one
# hyperfine run: `vel3 --version`, which loads what every run that opens no
# window loads (headless and terminal runs too) and none of SDL's libraries.
# Goal: under 4 ms.
#
#   bench/startup.sh [BUILD-DIR] [RUNS] [OTHER-VEL3]
#
# OTHER-VEL3, when given, is another vel3 executable timed beside it (an
# older build, say). Installs hyperfine when it is missing.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" bench
build=${1:-${VEL3_BUILD_DIR:-$top/build}}
runs=${2:-200}
other=${3:-}
vel3=$build/src/app/vel3
if [[ ! -x $vel3 ]]; then
  echo "no vel3 in $build: build it first (scripts/build)" >&2
  exit 1
fi
commands=(-n "/bin/true" "/bin/true" -n "vel3 --version" "$vel3 --version")
if [[ -n $other ]]; then
  commands+=(-n "other vel3 --version" "$other --version")
fi
hyperfine --warmup 20 --runs "$runs" -N "${commands[@]}"
