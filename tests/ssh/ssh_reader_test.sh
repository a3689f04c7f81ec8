#!/usr/bin/env bash
# Callers read the magazine over SSH at once: sshd (Debian's openssh-server)
# on 127.0.0.1 gives every caller vel3 by the README's ForceCommand recipe;
# each caller connects with ssh -tt, sees the main menu, leaves by Esc, and
# ssh ends with the reader's exit status 0. (bench/ssh_readers.sh does it for
# 200 callers reading a whole road.)
#
#   tests/ssh/ssh_reader_test.sh VEL3 ISSUE-FOLDER [CALLERS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vel3=$1
issue=$2
callers=${3:-4}
. "$here/ssh_session.sh"

work=$(mktemp -d)
caller_pids=()
cleanup() {
  stop_sshd
  for pid in "${caller_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A caller gone makes writes fail instead of ending the test without a word.
trap '' PIPE

status=0
start_sshd "$work" "$vel3 --frontend terminal $issue" || status=$?
[[ $status -eq 0 ]] || exit "$status"

# What caller N sees, without its escape sequences.
shown() {
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/screen-$1" | tr -d '\r\n'
}
wait_for() {
  local caller=$1 text=$2 waited
  for waited in $(seq 300); do
    if [[ $(shown "$caller") == *"$text"* ]]; then
      return 0
    fi
    if ! kill -0 "${caller_pids[caller]}" 2>/dev/null; then
      break
    fi
    sleep 0.1
  done
  # sshd run by another user than root logs only that user in, and not
  # when the account is locked or has no shell (nobody, a service account).
  if [[ $(id -u) -ne 0 ]] && grep -q "Permission denied" "$work/ssh-$caller.log"; then
    echo "SKIP: sshd started as $(id -un) does not log $(id -un) in: $(cat "$work/ssh-$caller.log")" >&2
    exit 77
  fi
  echo "caller $caller never saw '$text'; ssh said: $(cat "$work/ssh-$caller.log"); sshd said: $(cat "$work/sshd.log")" >&2
  return 1
}

for caller in $(seq 0 $((callers - 1))); do
  mkfifo "$work/keys-$caller"
  ssh_reader <"$work/keys-$caller" >"$work/screen-$caller" 2>"$work/ssh-$caller.log" &
  caller_pids+=($!)
  exec {fd}>"$work/keys-$caller"
  key_fds[caller]=$fd
done

# Space ends the title's scroller whenever it comes; the menu's line of help
# shows once the menu is in place, and Esc leaves it for the farewell.
sleep 1
for caller in "${!caller_pids[@]}"; do printf ' ' >&"${key_fds[caller]}" || true; done
for caller in "${!caller_pids[@]}"; do wait_for "$caller" "f1;help"; done
for caller in "${!caller_pids[@]}"; do printf '\033' >&"${key_fds[caller]}" || true; done
failed=0
for caller in "${!caller_pids[@]}"; do
  caller_status=0
  wait "${caller_pids[caller]}" || caller_status=$?
  if [[ $caller_status -ne 0 ]]; then
    echo "caller $caller: ssh ended with $caller_status: $(cat "$work/ssh-$caller.log")" >&2
    failed=1
  fi
done
caller_pids=()
[[ $failed -eq 0 ]] || exit 1
echo "$callers callers read the menu over ssh on port $ssh_port at once and left by Esc: exit 0"
