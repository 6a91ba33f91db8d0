#!/usr/bin/env python3
"""CPU used by the menu program while it waits: with the idle clock running,
and with the screen blanker running (which starts after three real minutes
without a key). Each figure stands beside the same figure for `dialog --menu`
waiting on the same kind of pseudo-terminal.

    bench/idle_cpu.py --zorbel build/bench/zorbel [--seconds 10] [--no-blanker]

CPU time is read from /proc/PID/schedstat (nanoseconds on the CPU), so a few
milliseconds over ten seconds are still seen.
"""
import argparse
import fcntl
import os
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

MENU = b"@$Main:Blue\r\n1:First job\r\n2:Second job\r\nSub1:More jobs\r\n@$Sub1:Red\r\n3:Third job\r\n"


class PtyProgram:
    """A program on its own 80x25 pseudo-terminal whose output is drained."""

    def __init__(self, argv, cwd):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
        env.pop("NO_COLOR", None)
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=cwd,
                                     env=env, start_new_session=True)
        os.close(slave)
        self.output = bytearray()
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._drain, daemon=True)
        self.reader.start()

    def _drain(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.output += chunk

    def bytes_seen(self):
        with self.lock:
            return len(self.output)

    def seen(self, text):
        with self.lock:
            return text in self.output

    def cpu_ns(self):
        with open(f"/proc/{self.proc.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def send(self, data):
        os.write(self.master, data)

    def finish(self, keys, timeout=10):
        for key in keys:
            self.send(key)
            time.sleep(0.3)
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait()
        finally:
            os.close(self.master)


def measure(program, seconds):
    """CPU milliseconds and output bytes over the next span of wall time."""
    cpu0, out0, t0 = program.cpu_ns(), program.bytes_seen(), time.monotonic()
    time.sleep(seconds)
    cpu1, out1, t1 = program.cpu_ns(), program.bytes_seen(), time.monotonic()
    return (cpu1 - cpu0) / 1e6, out1 - out0, t1 - t0


def report(name, cpu_ms, out_bytes, wall, dialog_ms, per):
    scale = per / wall
    line = f"{name}: {cpu_ms * scale:.1f} ms CPU per {per:g} s ({cpu_ms / wall / 10:.3f}% of a core), "
    line += f"{out_bytes * scale:.0f} bytes sent"
    if dialog_ms is not None:
        line += f"; dialog --menu idle: {dialog_ms:.2f} ms"
        # dialog blocks in read() and may use nothing measurable.
        line += f", ratio {cpu_ms * scale / dialog_ms:.1f}" if dialog_ms >= 0.01 else ", ratio n/a"
    print(line, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zorbel", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--no-blanker", action="store_true", help="skip the three-minute wait")
    args = parser.parse_args()
    per = 10.0

    with tempfile.TemporaryDirectory() as work:
        # dialog, waiting in its menu for the same span.
        dialog_ms = None
        try:
            dialog = PtyProgram(["dialog", "--menu", "Pick a job", "15", "50", "4",
                                 "1", "First job", "2", "Second job"], work)
            time.sleep(2)
            cpu, _, wall = measure(dialog, args.seconds)
            dialog_ms = cpu * per / wall
            dialog.finish([b"\x1b", b"\x1b"])
        except FileNotFoundError:
            print("dialog not found: no comparison", file=sys.stderr)

        menu = os.path.join(work, "jobs.mnu")
        with open(menu, "wb") as f:
            f.write(MENU)
        zorbel = PtyProgram([os.path.abspath(args.zorbel), menu], work)
        time.sleep(2)
        started = time.monotonic() - 2
        if not zorbel.seen(b"First job"):
            print("the menu did not show", file=sys.stderr)
            zorbel.finish([b"\x1b"])
            return 1
        cpu, out, wall = measure(zorbel, args.seconds)
        report("idle clock", cpu, out, wall, dialog_ms, per)

        if not args.no_blanker:
            # The blanker starts after 3276 ticks (about 180 s) without a key.
            time.sleep(max(0.0, started + 185 - time.monotonic()))
            if not zorbel.seen(b"Press Any Key"):
                print("the blanker did not start", file=sys.stderr)
                zorbel.finish([b"x", b"\x1b"])
                return 1
            cpu, out, wall = measure(zorbel, args.seconds)
            report("screen blanker", cpu, out, wall, dialog_ms, per)

        status = zorbel.finish([b"x", b"\x1b"])
        if status != 0:
            print(f"zorbel ended with status {status}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
