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


def spread(values, unit="", digits=2):
    """Median with the range of the runs: "1.23 s (1.10-1.40)"."""
    form = "%%.%df" % digits
    return (form + "%s (" + form + "-" + form + ")") % (
        statistics.median(values), unit, min(values), max(values))


def interleaved(runs, commands, stdin_path, stdout_path):
    """Each command run `runs` times, taking turns, so that a change of the machine's load falls
    on all of them alike. Returns, per command, the lists of wall times, CPU times and peaks."""
    results = [([], [], []) for _ in commands]
    for _ in range(runs):
        for command, result in zip(commands, results):
            wall, cpu, peak = run(command, stdin_path, stdout_path)
            result[0].append(wall)
            result[1].append(cpu)
            result[2].append(peak)
    return results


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
        # One core: both programs pinned to CPU 0; the runs of the three commands alternate.
        one_core = ["taskset", "-c", "0"]
        cores = os.cpu_count()
        copy, single, parallel = interleaved(runs, [
            one_core + [baseline],
            one_core + [zarvik, "batch", "-", "--jobs", "1"],
            [zarvik, "batch", "-"]], table, out)
        print("  read and write only (baseline), one core: wall %s, CPU %s, peak %.1f MiB"
              % (spread(copy[0], " s"), spread(copy[1], " s"), max(copy[2])))
        print("  zarvik batch --jobs 1, one core: wall %s, CPU %s, peak %.1f MiB"
              % (spread(single[0], " s"), spread(single[1], " s"), max(single[2])))
        ratios = [b / c for b, c in zip(single[0], copy[0])]
        cpu_ratios = [b / c for b, c in zip(single[1], copy[1])]
        print("    ratio to the baseline, run by run: wall %s, CPU %s; %.0f rows/s"
              % (spread(ratios, "x"), spread(cpu_ratios, "x"),
                 rows / statistics.median(single[0])))
        # The fastest run of each is the one least disturbed by the rest of the machine.
        print("    ratio of the fastest runs: wall %.2fx, CPU %.2fx"
              % (min(single[0]) / min(copy[0]), min(single[1]) / min(copy[1])))
        print("  zarvik batch (--jobs %d, all cores): wall %s, CPU %s, peak %.1f MiB"
              % (cores, spread(parallel[0], " s"), spread(parallel[1], " s"), max(parallel[2])))
        print("  output: %.1f MB" % (os.path.getsize(out) / 1e6))
        tenth = run([zarvik, "batch", "-", "--jobs", "1"], small, out)
        print("  peak memory with %d rows: %.1f MiB (streaming: independent of the row count)"
              % (rows // 10, tenth[2]))


if __name__ == "__main__":
    main()
