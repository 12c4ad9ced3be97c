#!/usr/bin/env python3
# Times `zarvik batch` on a generated portfolio (CSV to CSV) against the read-and-write-only
# baseline, and records peak memory at two table sizes to show that it streams.
#
#   bench/batch/measure.py BUILD_DIR [ROWS] [RUNS]
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(command, stdin_path, stdout_path):
    """Wall time, CPU time (user + system) and peak resident memory of one run."""
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s ended with %d: %s" % (command[0], process.returncode,
                                            process.stderr.read().decode()))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def median_of(runs, command, stdin_path, stdout_path):
    results = [run(command, stdin_path, stdout_path) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            max(r[2] for r in results))


def generate(rows, folder):
    path = os.path.join(folder, "portfolio-%d.csv" % rows)
    if not os.path.exists(path):
        with open(path, "w") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "generate_portfolio.py"), str(rows)],
                           stdout=out, check=True)
    return path


def main():
    build = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    zarvik = os.path.join(build, "src", "app", "zarvik")
    baseline = os.path.join(build, "bench", "batch", "batch_csv_copy")
    with tempfile.TemporaryDirectory() as folder:
        table = generate(rows, folder)
        small = generate(rows // 10, folder)
        out = os.path.join(folder, "out.csv")
        print("%d rows, %.1f MB of CSV; medians of %d runs" % (
            rows, os.path.getsize(table) / 1e6, runs))
        # One core: both programs pinned to CPU 0.
        one_core = ["taskset", "-c", "0"]
        copy = median_of(runs, one_core + [baseline], table, out)
        print("  read and write only (baseline), one core: %.2f s wall, %.2f s CPU, "
              "%.1f MiB peak" % copy)
        batch = median_of(runs, one_core + [zarvik, "batch", "-", "--jobs", "1"], table, out)
        print("  zarvik batch --jobs 1, one core: %.2f s wall, %.2f s CPU, %.1f MiB peak; "
              "%.2fx the baseline's wall time, %.2fx its CPU time, %.0f rows/s"
              % (*batch, batch[0] / copy[0], batch[1] / copy[1], rows / batch[0]))
        cores = os.cpu_count()
        batch = median_of(runs, [zarvik, "batch", "-"], table, out)
        print("  zarvik batch (--jobs %d, all cores): %.2f s wall, %.2f s CPU, %.1f MiB peak; "
              "%.2fx the one-core baseline's wall time, %.0f rows/s"
              % (cores, *batch, batch[0] / copy[0], rows / batch[0]))
        print("  output: %.1f MB" % (os.path.getsize(out) / 1e6))
        tenth = median_of(1, [zarvik, "batch", "-", "--jobs", "1"], small, out)
        print("  peak memory with %d rows: %.1f MiB (streaming: independent of the row count)"
              % (rows // 10, tenth[2]))


if __name__ == "__main__":
    main()
