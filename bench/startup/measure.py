#!/usr/bin/env python3
"""Measures start-up to the first painted frame, its CPU time and peak memory of the program
against two references, over repeated interleaved runs, and prints medians with their spread and
the ratios: the bare window (a Qt window with as many widgets of each kind, the toolkit's floor)
and the bare form (the main window's own form with its fonts, texts and places, and nothing the
program does with it).

Usage: measure.py BUILD_DIR [RUNS] [OTHER_BUILD_DIR ...]
  (runs under the offscreen platform unless DISPLAY is set). Programs of other build folders (for
  example an older commit) run interleaved with the first, so that a change of the machine's load
  hits all of them alike; the bare window is the first build's.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(binary, env, folder):
    start = time.time_ns()
    out = subprocess.run([binary], env=env, cwd=folder, capture_output=True, text=True,
                         timeout=60, check=True)
    painted_ns, rss_kib, cpu_us = out.stdout.split()
    return (int(painted_ns) - start) / 1e6, int(rss_kib) / 1024, int(cpu_us) / 1e3


def spread(values):
    """Median and the range of the middle half (25th to 75th percentile)."""
    quartiles = statistics.quantiles(values, n=4, method="inclusive")
    return statistics.median(values), quartiles[0], quartiles[2]


def describe(values, unit, digits):
    median, low, high = spread(values)
    return f"{median:.{digits}f} {unit} ({low:.{digits}f}-{high:.{digits}f})"


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    others = sys.argv[3:]
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen" if "DISPLAY" not in env else "xcb")
    build = os.path.abspath(build)
    probes = {"bare window": os.path.join(build, "bench", "startup", "bare_startup"),
              "bare form": os.path.join(build, "bench", "startup", "bare_form_startup")}
    for folder in [sys.argv[1], *others]:
        probes[f"program ({folder})"] = os.path.join(os.path.abspath(folder), "bench", "startup",
                                                     "zarvik_startup")
    results = {name: [] for name in probes}
    with tempfile.TemporaryDirectory() as folder:
        for binary in probes.values():
            run(binary, env, folder)  # warm the page cache and font caches
        for _ in range(runs):
            for name, binary in probes.items():  # interleaved, so load changes hit all alike
                results[name].append(run(binary, env, folder))
    print(f"{runs} interleaved runs each; medians with the middle half of the runs in brackets")
    for name, samples in results.items():
        print(f"{name}:")
        print(f"  start-up {describe([s[0] for s in samples], 'ms', 1)}"
              f"   CPU {describe([s[2] for s in samples], 'ms', 1)}"
              f"   peak RSS {describe([s[1] for s in samples], 'MiB', 1)}")
        if not name.startswith("program"):
            continue
        for reference in ("bare window", "bare form"):
            # Ratios of the runs taken side by side, so that each pair saw the same load.
            base = results[reference]
            cpu = [s[2] / b[2] for s, b in zip(samples, base)]
            rss = [s[1] / b[1] for s, b in zip(samples, base)]
            wall = [s[0] / b[0] for s, b in zip(samples, base)]
            print(f"  ratio to the {reference}: CPU {describe(cpu, '', 3)}"
                  f"   peak RSS {describe(rss, '', 3)}   start-up {describe(wall, '', 3)}")


if __name__ == "__main__":
    main()
