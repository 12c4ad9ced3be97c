#!/usr/bin/env python3
# Times the output formats of portfolio screening (CSV and XLSX into a file through --out) at two
# table sizes: rows per second and peak resident memory, medians of repeated runs with their
# range. The runs of all cases take turns, so that a change of the machine's load falls on all.
#
#   bench/batch/formats.py BATCH_RUN [RUNS] [JOBS] [ROWS...]
#   (BATCH_RUN: the batch_run program of a Release build, e.g. build-release/bench/batch/batch_run)
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed: %s" % (" ".join(command), process.stderr.read().decode()))
    return wall, usage.ru_maxrss / 1024.0


def spread(values, form):
    return (form + " (" + form + "-" + form + ")") % (statistics.median(values), min(values),
                                                       max(values))


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    jobs = sys.argv[3] if len(sys.argv) > 3 else "2"
    sizes = [int(r) for r in sys.argv[4:]] or [100000, 1000000]
    with tempfile.TemporaryDirectory(prefix="zarvik-formats-") as folder:
        cases = []
        for rows in sizes:
            table = os.path.join(folder, "portfolio-%d.csv" % rows)
            with open(table, "w") as out:
                subprocess.run([sys.executable, os.path.join(HERE, "generate_portfolio.py"),
                                str(rows)], stdout=out, check=True)
            for form in ("csv", "xlsx"):
                output = os.path.join(folder, "wynik." + form)
                cases.append((rows, form, [program, table, output, form, jobs]))
        results = {(rows, form): ([], []) for rows, form, _ in cases}
        for _ in range(runs):
            for rows, form, command in cases:
                wall, peak = run(command)
                results[(rows, form)][0].append(rows / wall)
                results[(rows, form)][1].append(peak)
        print("rows     format  rows/s (range)                 peak RSS MiB (range)")
        for rows, form, _ in cases:
            rates, peaks = results[(rows, form)]
            print("%-8d %-7s %-30s %s" % (rows, form, spread(rates, "%.0f"),
                                           spread(peaks, "%.1f")))


if __name__ == "__main__":
    main()
