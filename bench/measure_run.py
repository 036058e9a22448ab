#!/usr/bin/env python3
"""Runs a command and prints its wall-clock seconds, its peak resident memory and its peak
anonymous memory in kilobytes: "SECONDS RESIDENT_KB ANONYMOUS_KB".

    bench/measure_run.py COMMAND [ARGS...]

Resident memory counts the pages of files a program maps (odlflt's sound store on disk, which
the system writes back and takes again when it needs the room); anonymous memory is what only
swap could take back. Both are polled every millisecond from /proc; the command's output is
discarded.
"""
import subprocess
import sys
import time


def memory_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
    except OSError:
        return None
    if "RssAnon" not in fields:
        return None  # ended
    return int(fields["VmHWM"].split()[0]), int(fields["RssAnon"].split()[0])


def main():
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    resident = anonymous = 0
    while child.poll() is None:
        seen = memory_kb(child.pid)
        if seen:
            resident, anonymous = max(resident, seen[0]), max(anonymous, seen[1])
        time.sleep(0.001)
    seconds = time.monotonic() - start
    if child.returncode != 0:
        sys.exit(f"measure_run.py: exit status {child.returncode}: {' '.join(sys.argv[1:])}")
    print(f"{seconds:.4f} {resident} {anonymous}")


if __name__ == "__main__":
    main()
