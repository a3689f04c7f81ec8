#!/usr/bin/env bash
# A caller reads the magazine over SSH: sshd (Debian's openssh-server) on
# 127.0.0.1 gives every caller vel3 by the README's ForceCommand recipe; the
# caller connects with ssh -tt, sees the main menu, leaves by Esc, and ssh
# ends with the reader's exit status 0.
#
#   tests/ssh/ssh_reader_test.sh VEL3 ISSUE-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vel3=$1
issue=$2
. "$here/ssh_session.sh"

work=$(mktemp -d)
cleanup() {
  stop_sshd
  [[ -n ${caller_pid:-} ]] && kill "$caller_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A caller gone writes fail instead of ending the test without a word.
trap '' PIPE

status=0
start_sshd "$work" "$vel3 --frontend terminal $issue" || status=$?
[[ $status -eq 0 ]] || exit "$status"

# What the caller sees, without its escape sequences.
shown() {
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/screen" | tr -d '\r\n'
}
wait_for() {
  local waited
  for waited in $(seq 300); do
    if [[ $(shown) == *"$1"* ]]; then
      return 0
    fi
    if ! kill -0 "$caller_pid" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  # sshd run by another user than root logs only that user in, and not
  # when the account is locked or has no shell (nobody, a service account).
  if [[ $(id -u) -ne 0 ]] && grep -q "Permission denied" "$work/ssh.log"; then
    echo "SKIP: sshd started as $(id -un) does not log $(id -un) in: $(cat "$work/ssh.log")" >&2
    exit 77
  fi
  echo "the caller never saw '$1'; ssh said: $(cat "$work/ssh.log"); sshd said: $(cat "$work/sshd.log")" >&2
  return 1
}

mkfifo "$work/keys"
ssh_reader <"$work/keys" >"$work/screen" 2>"$work/ssh.log" &
caller_pid=$!
exec 3>"$work/keys"

# Space ends the title's scroller whenever it comes; the menu's line of help
# shows once the menu is in place, and Esc leaves it for the farewell.
sleep 1
printf ' ' >&3 || true
wait_for "f1;help"
printf '\033' >&3 || true
caller_status=0
wait "$caller_pid" || caller_status=$?
caller_pid=
exec 3>&-
if [[ $caller_status -ne 0 ]]; then
  echo "ssh ended with $caller_status: $(cat "$work/ssh.log")" >&2
  exit 1
fi
echo "read the menu over ssh on port $ssh_port and left by Esc: exit 0, $(wc -c <"$work/screen") bytes"
