#!/usr/bin/env python3
"""Many callers reading the magazine over SSH at once, on loopback.

Each caller connects with ssh -tt to the sshd that ssh_readers.sh started and
types the README's road (Space Down Enter Enter, then Esc Esc Esc), each key
once the screen of the key before has come; all rest on the article together
for a while, idle, and go on. Prints memory per reader (the proportional set size
of its vel3 and of its sshd processes), the processor time of the idle
readers, the time until all had ended, their exit statuses and the bytes
each received.

    ssh_readers.py SSHD-PID READERS SSH-COMMAND...
"""

import asyncio
import os
import re
import sys
import time

# The road: each key, and what the screen shows once it has done its work
# (text of the bundled issue, as the terminal's characters spell it).
ROAD = [(b" ", "f1;help"), (b"\x1b[B", "icles"), (b"\r", "descripti0n"), (b"\r", "medium"),
        (b"\x1b", "descripti0n"), (b"\x1b", "v e r e z i"), (b"\x1b", None)]
# After the screen has come: time for the magazine to wait for the next key.
SETTLE = 1.5
# The readers rest on the article together this long, measured but for a
# second at either end.
IDLE = 10.0
ARTICLE = 3
STAGGER = 0.02
PATIENCE = 60.0
SEQUENCE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


def shown_text(received):
    return SEQUENCE.sub(b"", received).decode("utf-8", errors="replace")


async def caller(index, command, received, resting, rested):
    await asyncio.sleep(index * STAGGER)
    process = await asyncio.create_subprocess_exec(
        *command, stdin=asyncio.subprocess.PIPE, stdout=asyncio.subprocess.PIPE,
        stderr=asyncio.subprocess.PIPE)
    output = bytearray()

    async def read():
        while True:
            chunk = await process.stdout.read(65536)
            if not chunk:
                return
            received[index] += len(chunk)
            output.extend(chunk)

    async def shows(text):
        give_up = time.monotonic() + PATIENCE
        while time.monotonic() < give_up and process.returncode is None:
            if text in shown_text(bytes(output)):
                return True
            await asyncio.sleep(0.3)
        return False

    reading = asyncio.create_task(read())
    error = ""
    await asyncio.sleep(1.0)
    for step, (key, after) in enumerate(ROAD):
        del output[:]
        try:
            process.stdin.write(key)
            await process.stdin.drain()
        except ConnectionResetError:
            error = f"gone before key {step + 1} of the road"
            break
        if after is None:
            break
        if not await shows(after):
            error = f"never showed '{after}' after key {step + 1} of the road"
            break
        await asyncio.sleep(SETTLE)
        if step == ARTICLE:
            resting.set_result(None) if not resting.done() else None
            await rested
    try:
        status = await asyncio.wait_for(process.wait(), PATIENCE)
    except asyncio.TimeoutError:
        process.kill()
        status = await process.wait()
    await reading
    error = (error + " " + (await process.stderr.read()).decode(errors="replace")).strip()
    # A reader that did not read the whole road failed, whatever its status.
    return (1 if error and status == 0 else status), error


def parents():
    """Each process's parent, from /proc."""
    found = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as file:
                found[int(pid)] = int(file.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
    return found


def sessions_of(sshd_pid):
    """The processes below sshd: the readers (the leaves, which sshd's
    sessions run) and sshd's own processes for the sessions."""
    parent = parents()
    below = set()
    for pid in parent:
        ancestor = parent.get(pid)
        while ancestor is not None and ancestor > 1:
            if ancestor == sshd_pid:
                below.add(pid)
                break
            ancestor = parent.get(ancestor)
    has_children = {parent[pid] for pid in below}
    readers = [pid for pid in below if pid not in has_children]
    return readers, [pid for pid in below if pid in has_children]


def kilobytes(pid, field):
    """A field of /proc/PID/smaps_rollup: Rss, or Pss (each page shared
    with others counted in part)."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as file:
            for line in file:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return 0


async def rest_on_the_article(sshd_pid, arrivals, rested):
    """Once every reader is on the article (or has failed on the way), all
    rest there while their processor time is measured."""
    await asyncio.gather(*arrivals)
    await asyncio.sleep(1.0)
    pids, sessions = sessions_of(sshd_pid)
    memory = sum(kilobytes(pid, "Pss") for pid in pids)
    resident = max((kilobytes(pid, "Rss") for pid in pids), default=0)
    session_memory = sum(kilobytes(pid, "Pss") for pid in sessions)
    before = {pid: cpu_ticks(pid) for pid in pids}
    start = time.monotonic()
    await asyncio.sleep(IDLE - 2)
    seconds = time.monotonic() - start
    ticks = sum(cpu_ticks(pid) - before[pid] for pid in pids)
    await asyncio.sleep(1.0)
    rested.set_result(None)
    return (len(pids), memory, resident, session_memory,
            ticks / os.sysconf("SC_CLK_TCK") / seconds)


async def main():
    sshd_pid, readers, command = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    received = [0] * readers
    loop = asyncio.get_running_loop()
    arrivals = [loop.create_future() for _ in range(readers)]
    rested = loop.create_future()
    start = time.monotonic()
    idle = asyncio.create_task(rest_on_the_article(sshd_pid, arrivals, rested))

    async def reader(index):
        try:
            return await caller(index, command, received, arrivals[index], rested)
        finally:
            if not arrivals[index].done():
                arrivals[index].set_result(None)

    outcomes = await asyncio.gather(*(reader(i) for i in range(readers)))
    elapsed = time.monotonic() - start
    counted, memory, resident, session_memory, idle_cpu = await idle
    statuses = [status for status, _ in outcomes]
    ended_well = statuses.count(0)
    print(f"readers: {readers}, all running at once: {counted} readers' processes")
    print(f"memory per reader: {memory / max(counted, 1) / 1024:.1f} MB of vel3 (PSS), "
          f"{session_memory / max(counted, 1) / 1024:.1f} MB of its sshd processes; "
          f"at most {resident / 1024:.1f} MB resident in one vel3, shared pages counted whole")
    print(f"idle readers on the article: {100 * idle_cpu:.1f}% of one core for all "
          f"{counted}, {100 * idle_cpu / max(counted, 1):.3f}% each")
    print(f"time until all had ended: {elapsed:.1f} s, {IDLE:.0f} s of it resting on the article")
    print(f"ended with status 0: {ended_well} of {readers}; bytes received each: "
          f"{min(received)} to {max(received)}")
    for index, (status, error) in enumerate(outcomes):
        if status != 0:
            print(f"  reader {index}: status {status}: {error}")
    return 0 if ended_well == readers else 1


sys.exit(asyncio.run(main()))
