#!/usr/bin/env bash
# Many callers reading over SSH at once: an sshd of its own on 127.0.0.1
# (tests/ssh/ssh_session.sh, the README's ForceCommand recipe) and READERS
# callers (200 by default) that each read the README's road through ssh -tt,
# all at the same time. Prints memory per reader, the processor time of the
# readers while they idle, the time until all had ended, and that each ended
# with status 0 (see ssh_readers.py).
#
#   bench/ssh_readers.sh [BUILD-DIR] [READERS]
#
# Goals: every reader ends with 0; a reader idle on a page costs nothing
# measurable; memory per reader a few MB.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps" tests bench
. "$top/bench/reader_under_test.sh" "${1:-}"
readers=${2:-200}

. "$top/tests/ssh/ssh_session.sh"

work=$(mktemp -d)
cleanup() {
  stop_sshd
  rm -rf "$work"
}
trap cleanup EXIT

start_sshd "$work" "$vel3 --frontend terminal $issue"
# Each caller's ssh, as ssh_reader runs it.
command=(ssh -tt -F /dev/null -i "$work/user_key" -p "$ssh_port"
  -o UserKnownHostsFile="$work/known_hosts" -o StrictHostKeyChecking=yes
  -o BatchMode=yes -o IdentitiesOnly=yes -o LogLevel=ERROR "$(id -un)@127.0.0.1")
# Enough open files for every caller's pipes and sshd's sessions.
ulimit -n 65536 2>/dev/null || true
python3 "$top/bench/ssh_readers.py" "$sshd_pid" "$readers" "${command[@]}"
