#!/usr/bin/env bash
# installed_tree_test.sh BUILD SOURCE: installs BUILD, built from SOURCE, into a
# temporary prefix and runs the installed commands from an empty folder, where
# vel3 must find the issue installed beside it.
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "installed_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/vel3 bin/vel3-pack bin/vel3-textart share/vel3/issue/Vel3.Dat \
            share/man/man1/vel3.1.gz share/man/man1/vel3-pack.1.gz share/man/man1/vel3-textart.1.gz \
            share/applications/vel3.desktop \
            share/icons/hicolor/scalable/apps/vel3.svg share/icons/hicolor/48x48/apps/vel3.png \
            share/doc/vel3/README.md share/doc/vel3/LICENSE; do
  [[ -f $prefix/$file ]] || fail "the install holds no $file"
done

# A build from a git checkout names its commit too.
expected="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
if git -C "$source" rev-parse HEAD >/dev/null 2>&1; then
  expected+=" (commit $(git -C "$source" rev-parse --short=12 HEAD)"
fi
for command in vel3 vel3-pack vel3-textart; do
  version=$("$prefix/bin/$command" --version)
  [[ $version == "$command $expected"* ]] ||
    fail "$command --version printed '$version', not '$command $expected...'"
done

mkdir "$work/empty"
cd "$work/empty"
# The script runs out at the menu: status 254, with the dump written.
status=0
"$prefix/bin/vel3" --frontend headless --keys "Esc" --dump d.bin 2>/dev/null || status=$?
[[ $status == 254 ]] || fail "vel3 --keys Esc ended with status $status, not 254"
[[ $(stat -c %s d.bin) == 4000 ]] || fail "the dump is not 4000 bytes"

# The menu shows without an index; the first section's list needs it. Its
# screen must be the one the build's own vel3 shows of the build's issue.
status=0
"$prefix/bin/vel3" --keys "Esc Enter" --dump installed.bin 2>/dev/null || status=$?
[[ $status == 254 ]] || fail "the installed vel3 did not read the installed issue (status $status)"
status=0
"$build/src/app/vel3" --keys "Esc Enter" --dump built.bin "$build/issue" 2>/dev/null || status=$?
cmp -s installed.bin built.bin || fail "the installed issue's first section differs from the build's"

# A video is written by the module installed for the installed vel3.
status=0
"$prefix/bin/vel3" --keys "+100 Esc" --record "$work/clip.mp4" 2>"$work/record.err" || status=$?
[[ $status == 254 && -s $work/clip.mp4 ]] ||
  fail "the installed vel3 recorded no video (status $status): $(cat "$work/record.err")"

# The window's module is found too: without a display the window fails for
# want of one, not of its module.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/vel3" --frontend window </dev/null \
  2>"$work/window.err" >/dev/null || status=$?
[[ $status == 64 ]] && ! grep -q "cannot load" "$work/window.err" ||
  fail "the installed vel3 did not load its window module (status $status): $(cat "$work/window.err")"

# The packages' split (dist/debian): the component vel3-video is the video
# writer alone, and the component vel3 is all the rest.
cmake --install "$build" --prefix "$work/video" --component vel3-video >/dev/null
video_files=$(cd "$work/video" && find . -type f)
[[ $video_files == */vel3/vel3-video.so && $video_files != *$'\n'* ]] ||
  fail "the component vel3-video holds $(echo $video_files), not the video writer alone"
cmake --install "$build" --prefix "$work/reader" --component vel3 >/dev/null
[[ -x $work/reader/bin/vel3 && -z $(find "$work/reader" -name vel3-video.so) ]] ||
  fail "the component vel3 lacks vel3 or holds the video writer"
[[ $(cd "$work/reader" && find . -type f | wc -l) == $(($(cd "$prefix" && find . -type f | wc -l) - 1)) ]] ||
  fail "the components vel3 and vel3-video do not hold the whole install"

"$prefix/bin/vel3-pack" check "$prefix/share/vel3/issue"
[[ -z $(ls -A "$work/empty" | grep -v '\.bin$') ]] || fail "the runs left files in the current folder"
echo "installed_tree: $prefix reads its own issue"
