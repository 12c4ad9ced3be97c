#!/usr/bin/env python3
"""Counts the CPU instructions of one keystroke (with and without its painted frame), of one click
on a switch up to its painted frame and of the start-up to the first painted frame, with
callgrind. Unlike times, instruction counts do not move with the machine's load, so ratios between
builds or against the bare window are repeatable.

Usage: count_instructions.py BUILD_DIR [BUILD_DIR ...]   (needs valgrind; runs offscreen)
Each build folder needs bench/ui_bench and the three start-up probes (ZARVIK_BUILD_BENCHMARKS=ON).
"""
import os
import re
import subprocess
import sys
import tempfile

# The out-of-line functions of bench/UiBench.cpp that hold exactly one keystroke or click each,
# and the line where the benchmark reports how many it made.
ACTIONS = {
    "keystroke, key to the nine result texts": ("BM_KeystrokeInV$", "TypeKey(", "keystrokes typed"),
    "keystroke, key to the painted frame": ("BM_KeystrokeInVToPaintedFrame", "TypeKeyAndPaint(",
                                            "keystrokes typed"),
    "mode switch, click to the painted frame": ("ModeSwitch", "ClickAndPaint(", "clicks made"),
    "standard switch, click to the painted frame": ("StandardSwitch", "ClickAndPaint(",
                                                    "clicks made"),
    "air dialog keystroke, to the painted frame": (
        "BM_KeystrokeInAirDialogToPaintedFrame", "TypeAirKeyAndPaint(",
        "air dialog keystrokes typed"),
}


def callgrind(command, out_file, extra=()):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}",
                           *extra, *command], env=env, check=True, capture_output=True, text=True,
                          timeout=1800).stderr


def total_instructions(out_file):
    with open(out_file) as data:
        for line in data:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError(f"no totals in {out_file}")


def action(build, benchmark_filter, function, counted, folder):
    out = os.path.join(folder, "action.out")
    log = callgrind([os.path.join(build, "bench", "ui_bench"),
                     f"--benchmark_filter={benchmark_filter}", "--benchmark_min_time=0.5"], out,
                    [f"--toggle-collect=*::{function}*"])
    # The collection holds the instructions spent inside the function, over every run.
    calls = int(re.search(counted + r": (\d+)", log).group(1))
    return total_instructions(out) / calls, calls


def startup(build, probe, folder):
    out = os.path.join(folder, probe + ".out")
    callgrind([os.path.join(build, "bench", "startup", probe)], out)
    return total_instructions(out)


def main():
    builds = sys.argv[1:] or ["build-bench"]
    with tempfile.TemporaryDirectory() as folder:
        for build in builds:
            print(f"{build}:")
            for label, (benchmark_filter, function, counted) in ACTIONS.items():
                # Builds of older commits may lack an action's function.
                try:
                    each, calls = action(build, benchmark_filter, function, counted, folder)
                except AttributeError:
                    continue
                print(f"  {label:44s} {each / 1e3:9.1f} k instructions ({calls} made)")
            program = startup(build, "zarvik_startup", folder)
            bare = startup(build, "bare_startup", folder)
            print(f"  start-up to the first frame, program       {program / 1e6:9.1f} M instructions")
            print(f"  start-up to the first frame, bare window   {bare / 1e6:9.1f} M instructions")
            print(f"  ratio program / bare window                {program / bare:9.3f}")
            # Builds of older commits may lack the bare form.
            if os.path.exists(os.path.join(build, "bench", "startup", "bare_form_startup")):
                form = startup(build, "bare_form_startup", folder)
                print(f"  start-up to the first frame, bare form     {form / 1e6:9.1f} M instructions")
                print(f"  ratio program / bare form                  {program / form:9.3f}")


if __name__ == "__main__":
    main()
