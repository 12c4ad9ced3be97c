#!/usr/bin/env python3
"""Measures start-up to the first painted frame and peak memory of the program against a bare Qt
window with the same widgets (the toolkit's floor), over several runs, and prints the ratios.

Usage: measure.py BUILD_DIR [RUNS]   (runs under the offscreen platform unless DISPLAY is set)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(binary, env):
    start = time.time_ns()
    out = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=60, check=True)
    painted_ns, rss_kib, cpu_us = out.stdout.split()
    return (int(painted_ns) - start) / 1e6, int(rss_kib), int(cpu_us) / 1e3


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen" if "DISPLAY" not in env else "xcb")
    probes = {name: os.path.join(build, "bench", "startup", name)
              for name in ("zarvik_startup", "bare_startup")}
    results = {name: [] for name in probes}
    with tempfile.TemporaryDirectory():
        for name, binary in probes.items():
            run(binary, env)  # warm the page cache and font caches
        for _ in range(runs):
            for name, binary in probes.items():  # interleaved, so load changes hit both
                results[name].append(run(binary, env))
    summary = {}
    for name, samples in results.items():
        ms = statistics.median(s[0] for s in samples)
        kib = statistics.median(s[1] for s in samples)
        cpu = statistics.median(s[2] for s in samples)
        summary[name] = (ms, kib, cpu)
        print(f"{name:16s} start-up {ms:7.1f} ms (CPU {cpu:6.1f} ms)   peak RSS {kib / 1024:6.1f} MiB"
              f"   ({runs} runs, median)")
    (zs, zm, zc), (bs, bm, bc) = summary["zarvik_startup"], summary["bare_startup"]
    print(f"ratio            start-up {zs / bs:5.2f} (CPU {zc / bc:4.2f}; target <= 1.15)"
          f"   peak RSS {zm / bm:5.2f} (target <= 1.10)")


if __name__ == "__main__":
    main()
