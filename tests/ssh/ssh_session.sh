# An sshd of its own on 127.0.0.1, on a free port, for the tests and the
# benchmark: its host key and a user key made for it in a folder of its own,
# both checked (the caller knows the host key, sshd the user key), and every
# caller given the command SSH_FORCE_COMMAND as the README's recipe does.
#
#   . tests/ssh/ssh_session.sh
#   start_sshd WORK-FOLDER FORCE-COMMAND   # sets ssh_port; 77 where sshd cannot run
#   ssh_reader [SSH-OPTION...]             # ssh -tt to it as this user
#   stop_sshd

sshd_program=/usr/sbin/sshd

start_sshd() {
  ssh_work=$1
  local force_command=$2
  if [[ ! -x $sshd_program ]] || ! command -v ssh >/dev/null; then
    echo "SKIP: no $sshd_program or ssh: scripts/install-deps tests installs openssh-server" >&2
    return 77
  fi
  ssh-keygen -q -t ed25519 -N '' -C vel3-test-host -f "$ssh_work/host_key"
  ssh-keygen -q -t ed25519 -N '' -C vel3-test-user -f "$ssh_work/user_key"
  cp "$ssh_work/user_key.pub" "$ssh_work/authorized_keys"
  # sshd as root chroots its unprivileged half into this folder, as the
  # system's service makes it.
  if [[ $(id -u) -eq 0 && ! -d /run/sshd ]]; then
    mkdir -p -m 0755 /run/sshd
  fi
  local attempt
  for attempt in 1 2 3 4 5 6 7 8; do
    ssh_port=$((20000 + (RANDOM * 7 + attempt * 131) % 40000))
    cat >"$ssh_work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $ssh_port
HostKey $ssh_work/host_key
PidFile $ssh_work/sshd.pid
AuthorizedKeysFile $ssh_work/authorized_keys
AuthenticationMethods publickey
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
# The test's folder is under /tmp, which others may write to.
StrictModes no
MaxStartups 300:30:400
MaxSessions 10
PerSourceMaxStartups none
LogLevel ERROR
# The README's recipe.
ForceCommand $force_command
DisableForwarding yes
PermitTTY yes
PermitUserRC no
CONFIG
    "$sshd_program" -D -e -f "$ssh_work/sshd_config" 2>"$ssh_work/sshd.log" &
    sshd_pid=$!
    local waited
    for waited in $(seq 50); do
      if ! kill -0 "$sshd_pid" 2>/dev/null; then
        break
      fi
      if (: <"/dev/tcp/127.0.0.1/$ssh_port") 2>/dev/null; then
        echo "[127.0.0.1]:$ssh_port $(cut -d' ' -f1-2 "$ssh_work/host_key.pub")" >"$ssh_work/known_hosts"
        return 0
      fi
      sleep 0.1
    done
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    if ! grep -q "Address already in use" "$ssh_work/sshd.log"; then
      break
    fi
  done
  if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: sshd does not start as a user other than root here: $(tail -1 "$ssh_work/sshd.log")" >&2
    return 77
  fi
  echo "sshd did not start: $(cat "$ssh_work/sshd.log")" >&2
  return 1
}

ssh_reader() {
  ssh -tt -F /dev/null -i "$ssh_work/user_key" -p "$ssh_port" \
    -o UserKnownHostsFile="$ssh_work/known_hosts" -o StrictHostKeyChecking=yes \
    -o BatchMode=yes -o IdentitiesOnly=yes -o LogLevel=ERROR "$@" "$(id -un)@127.0.0.1"
}

stop_sshd() {
  if [[ -n ${sshd_pid:-} ]]; then
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=
  fi
}
