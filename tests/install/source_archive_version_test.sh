#!/usr/bin/env bash
# source_archive_version_test.sh SOURCE: a build from a source archive of
# SOURCE's commit (git archive: no .git) names that commit in its version, as
# a build of the checkout does. Skipped (77) when SOURCE is no git checkout.
set -euo pipefail
source=$1
head=$(git -C "$source" rev-parse --short=12 HEAD 2>/dev/null) ||
  { echo "source_archive_version: $source is no git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git -C "$source" archive HEAD cmake src/version | tar -x -C "$work"
cmake -D SOURCE_DIR="$work" -D TEMPLATE="$work/src/version/build_info.h.in" \
  -D OUTPUT="$work/build_info.h" -D VERSION=0.1 -P "$work/cmake/write_build_info.cmake"
grep -q "kBuildCommit = \"$head\";" "$work/build_info.h" || {
  echo "source_archive_version: the archive's build names $(grep kBuildCommit "$work/build_info.h"), not $head" >&2
  exit 1
}
echo "source_archive_version: the archive of $head names its commit"
