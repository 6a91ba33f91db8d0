#!/usr/bin/env python3
"""The menu program beside `dialog --menu` with the same items, on 80x25
pseudo-terminals: start-up to the first complete menu frame (4 and 500
lines), bytes sent per Down key, peak memory, and the load of large menu
files (it must grow linearly). The idle CPU figure is bench/idle_cpu.py's.

    bench/menu_bench.py --zorbel build/bench/zorbel [--runs 15]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from idle_cpu import PtyProgram  # noqa: E402

DOWN = b"\x1bOB"
UP = b"\x1bOA"
# The default colours, as examples/ZORBEL.VID.
VIDEO_FILE = bytes([0x17, 0x1F, 0x5F, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0xF0, 0x10, 0x00])


def items(count):
    return [(str(i), f"Job number {i}") for i in range(1, count + 1)]


def menu_file(entries):
    lines = [b"@$MAIN:Blue"] + [f"{tag}:{text}".encode() for tag, text in entries]
    return b"\r\n".join(lines) + b"\r\n"


class Run:
    """One program on its pseudo-terminal, timed from just before its start."""

    def __init__(self, argv, work, markers):
        self.t0 = time.monotonic()
        self.program = PtyProgram(argv, work)
        self.markers = markers

    def wait_frame(self, timeout=20.0):
        """Seconds from the start until every marker has been drawn."""
        while time.monotonic() - self.t0 < timeout:
            if all(self.program.seen(m) for m in self.markers):
                return time.monotonic() - self.t0
            time.sleep(0.0005)
        raise RuntimeError(f"frame not seen: {self.markers}")

    def settle(self, quiet=0.15):
        """Waits until nothing has been sent for `quiet` seconds."""
        last = -1
        while True:
            now = self.program.bytes_seen()
            if now == last:
                return now
            last = now
            time.sleep(quiet)

    def peak_kb(self):
        with open(f"/proc/{self.program.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def finish(self):
        return self.program.finish([b"\x1b", b"\x1b"])


def zorbel_run(zorbel, work, entries):
    path = os.path.join(work, "menu.mnu")
    with open(path, "wb") as f:
        f.write(menu_file(entries))
    for leftover in ("ZORBEL.HST",):
        if os.path.exists(os.path.join(work, leftover)):
            os.remove(os.path.join(work, leftover))
    # The hint row and the first line: the frame is drawn in one piece.
    return Run([zorbel, path], work, [b"Calc", entries[0][1].encode()])


def dialog_run(work, entries):
    argv = ["dialog", "--menu", "MAIN", "22", "60", "16"]
    for tag, text in entries:
        argv += [tag, text]
    return Run(argv, work, [b"Cancel", entries[0][1].encode()])


def start_figures(makers, runs):
    """Start-up seconds (median, best) and peak KB of each maker, run in
    turns so that both meet the same load on a shared machine."""
    times = [[] for _ in makers]
    peaks = [0 for _ in makers]
    for _ in range(runs):
        for i, make in enumerate(makers):
            run = make()
            times[i].append(run.wait_frame())
            run.settle()
            peaks[i] = max(peaks[i], run.peak_kb())
            run.finish()
    return [(statistics.median(t), min(t), p) for t, p in zip(times, peaks)]


def bytes_per_down(run, presses=12):
    """Average bytes per key while walking up and down a 4-line list."""
    run.wait_frame()
    before = run.settle()
    for i in range(presses):
        run.program.send(DOWN if (i // 3) % 2 == 0 else UP)
        time.sleep(0.05)
    after = run.settle()
    run.finish()
    return (after - before) / presses


def ratio(mine, theirs):
    return mine / theirs if theirs else float("inf")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zorbel", required=True)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    zorbel = os.path.abspath(args.zorbel)
    if not shutil.which("dialog"):
        print("dialog not found (tools/install-deps installs it)", file=sys.stderr)
        return 1

    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "ZORBEL.VID"), "wb") as f:
            f.write(VIDEO_FILE)
        for count in (4, 500):
            entries = items(count)
            (z_time, z_best, z_peak), (d_time, d_best, d_peak) = start_figures(
                [lambda: zorbel_run(zorbel, work, entries), lambda: dialog_run(work, entries)], args.runs)
            print(f"start-up, {count} lines: zorbel {z_time * 1000:.1f} ms (best {z_best * 1000:.1f}), "
                  f"dialog {d_time * 1000:.1f} ms (best {d_best * 1000:.1f}), "
                  f"ratio {ratio(z_time, d_time):.2f}, best {ratio(z_best, d_best):.2f} (target <= 0.5)")
            print(f"peak memory, {count} lines: zorbel {z_peak} KB, dialog {d_peak} KB, "
                  f"ratio {ratio(z_peak, d_peak):.2f} (target <= 1)")

        entries = items(4)
        z_bytes = bytes_per_down(zorbel_run(zorbel, work, entries))
        d_bytes = bytes_per_down(dialog_run(work, entries))
        print(f"bytes per Down key, 4 lines: zorbel {z_bytes:.1f}, dialog {d_bytes:.1f}, "
              f"ratio {ratio(z_bytes, d_bytes):.2f} (target <= 72 bytes)")

        # Large files: one section per 20 lines keeps every list short, so
        # the figure is the load, not one huge list.
        for size_kb in (256, 512, 1024):
            lines, body = [], 0
            section = 0
            while body < size_kb * 1024:
                if len(lines) % 21 == 0:
                    section += 1
                    lines.append(f"@$S{section}:Blue".encode() if section > 1 else b"@$MAIN:Blue")
                else:
                    lines.append(f"{len(lines) % 200 + 1}:Job line number {len(lines)}".encode())
                body += len(lines[-1]) + 2
            path = os.path.join(work, "big.mnu")
            with open(path, "wb") as f:
                f.write(b"\r\n".join(lines) + b"\r\n")
            first = lines[1].split(b":", 1)[1]
            times = []
            for _ in range(args.runs):
                run = Run([zorbel, path], work, [b"Calc", first])
                times.append(run.wait_frame())
                run.settle()
                run.finish()
            print(f"menu file of {size_kb} KB ({len(lines)} lines): shown in "
                  f"{statistics.median(times) * 1000:.1f} ms (target <= 100 ms at 1 MB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
