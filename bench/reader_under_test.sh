# Sourced by the benchmark scripts: finds the built reader and the bundled
# issue they measure.
#
#   . "$top/bench/reader_under_test.sh" BUILD
#
# sets build (the build folder, absolute), vel3 and issue, and ends the script
# with a message naming what is missing when the build has not made them.
build=$(cd "${1:-${VEL3_BUILD_DIR:-$top/build}}" 2>/dev/null && pwd) || {
  echo "no build folder ${1:-${VEL3_BUILD_DIR:-$top/build}}: build it first (scripts/build)" >&2
  exit 1
}
vel3=$build/src/app/vel3
issue=$build/issue
if [[ ! -x $vel3 || ! -f $issue/Vel3.Dat ]]; then
  echo "no vel3 or issue in $build: build it first (scripts/build)" >&2
  exit 1
fi
