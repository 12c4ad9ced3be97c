#!/usr/bin/env python3
"""Regenerates the table of bench/README.md, the only figures it quotes: instruction counts first
(callgrind: the same count on every run, whatever the machine's load), then times as medians of
runs interleaved round by round, with the range of the runs, then peak memory; the machine and the
date head the table.

Usage: bench/measure_all.py BUILD_DIR [ROUNDS] [ROWS] [INPUT_FOLDER] > table.md
  BUILD_DIR     a Release build with ZARVIK_BUILD_BENCHMARKS=ON
  ROUNDS        timed rounds (default 7); each runs every timed benchmark once
  ROWS          rows of the portfolios (default 1000000)
  INPUT_FOLDER  where the generated portfolios and weather files are kept between runs
                (default: zarvik-bench-inputs in the system's temporary folder)
Needs valgrind, taskset and /usr/bin/time; runs the windows offscreen.
"""
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import count_instructions as counts  # noqa: E402  (the keystroke, switch and start-up counts)

ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def spread(values, digits=1, unit=""):
    """Median with the range of the runs: "1.2 µs (1.1-1.5)"."""
    form = "%%.%df" % digits
    return (form + "%s (" + form + "-" + form + ")") % (
        statistics.median(values), unit, min(values), max(values))


def callgrind_total(command, extra=()):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "cg.out")
        log = counts.callgrind(command, out, extra)
        return counts.total_instructions(out), log


def sorted_year_instructions(build):
    total, log = callgrind_total(
        [os.path.join(build, "bench", "climate_bench"), "--benchmark_filter=BM_ClimateYearSorted",
         "--benchmark_min_time=0.05"], ["--toggle-collect=*SortedYear*"])
    return total / int(re.search(r"sorted years: (\d+)", log).group(1))


def google_benchmark(binary, pattern, min_time="0.2"):
    """real_time of each benchmark the pattern selects, in its own unit."""
    out = subprocess.run([binary, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          f"--benchmark_min_time={min_time}"], env=ENV, capture_output=True,
                         text=True, check=True, timeout=600).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]}


def cpu_seconds(command, stdin_path=None):
    """CPU time (user + system) of one run, its output thrown away."""
    with open(stdin_path or os.devnull, "rb") as stdin:
        process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=ENV)
        _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("%s failed" % " ".join(command))
    return usage.ru_utime + usage.ru_stime


def startup_cpu_ms(binary, folder):
    out = subprocess.run([binary], env=ENV, cwd=folder, capture_output=True, text=True,
                         timeout=60, check=True).stdout
    return int(out.split()[2]) / 1e3


def peak_mib(command):
    """Maximum resident set size by /usr/bin/time -v, in MiB."""
    run = subprocess.run(["/usr/bin/time", "-v", *command], stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, env=ENV, timeout=3600)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1)) / 1024


def portfolio(folder, rows, kind, ordered=False):
    target = os.path.join(folder, "%s-%d%s" % (kind.replace(":", "x"), rows,
                                               "-sorted" if ordered else ""))
    table = os.path.join(target, "portfolio.csv")
    if not os.path.exists(table):
        subprocess.run([sys.executable, os.path.join(HERE, "batch", "generate_climate_portfolio.py"),
                        str(rows), kind, target] + (["sorted"] if ordered else []), check=True)
    return table


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as info:
        memory = int(info.readline().split()[1]) / 1024 / 1024
    return "%s, %d cores, %.0f GiB, %s" % (model, os.cpu_count(), memory, platform.platform())


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    inputs = sys.argv[4] if len(sys.argv) > 4 else os.path.join(tempfile.gettempdir(),
                                                                "zarvik-bench-inputs")
    zarvik = os.path.join(build, "src", "app", "zarvik")
    cores = os.cpu_count()
    load_before = os.getloadavg()[0]
    table = []  # (what, figure, how)

    # Instruction counts.
    for label, (pattern, function, counted) in counts.ACTIONS.items():
        each, calls = counts.action(build, pattern, function, counted, tempfile.gettempdir())
        table.append((label, "%.1f k instructions" % (each / 1e3),
                      "callgrind, `%s` (%d made)" % (function.rstrip("("), calls)))
    with tempfile.TemporaryDirectory() as folder:
        program = counts.startup(build, "zarvik_startup", folder)
        bare = counts.startup(build, "bare_startup", folder)
        form = counts.startup(build, "bare_form_startup", folder)
    table.append(("window start-up to the first painted frame: program / bare window / bare form",
                  "%.1f M / %.1f M / %.1f M instructions, ratios %.3f / %.3f" % (
                      program / 1e6, bare / 1e6, form / 1e6, program / bare, program / form),
                  "callgrind, `bench/startup` probes"))
    subcommand, _ = callgrind_total([zarvik, "air", "--t", "20", "--rh", "50"])
    table.append(("a subcommand's whole run, `zarvik air --t 20 --rh 50`",
                  "%.1f M instructions" % (subcommand / 1e6), "callgrind"))
    table.append(("a unit's year from a station's sorted hours, with its warning",
                  "%.1f k instructions" % (sorted_year_instructions(build) / 1e3),
                  "callgrind, `SortedYear` of `climate_bench`"))

    # Timed rounds, every benchmark once a round.
    design = portfolio(inputs, rows, "design")
    stations = portfolio(inputs, rows, "stations")
    samples = {}

    def add(name, value):
        samples.setdefault(name, []).append(value)

    with tempfile.TemporaryDirectory() as folder:
        for _ in range(rounds):
            for name, value in google_benchmark(
                    os.path.join(build, "bench", "ui_bench"),
                    "BM_KeystrokeInV$|BM_KeystrokeInVToPaintedFrame").items():
                add(name, value)
            for name, value in google_benchmark(
                    os.path.join(build, "bench", "climate_bench"),
                    "BM_ClimateYearSorted|BM_ClimateYearHourly").items():
                add(name, value)
            program_ms = startup_cpu_ms(
                os.path.join(build, "bench", "startup", "zarvik_startup"), folder)
            bare_ms = startup_cpu_ms(os.path.join(build, "bench", "startup", "bare_startup"),
                                     folder)
            add("startup", program_ms)
            add("startup ratio", program_ms / bare_ms)
            add("air", cpu_seconds([zarvik, "air", "--t", "20", "--rh", "50"]) * 1e3)
            one_core = ["taskset", "-c", "0", zarvik, "batch", "-", "--jobs", "1"]
            design_s = cpu_seconds(one_core, design)
            stations_s = cpu_seconds(one_core, stations)
            add("design rows/s", rows / design_s)
            add("stations rows/s", rows / stations_s)
            add("stations / design", design_s / stations_s)
    table.append(("one keystroke in V, key to the nine result texts",
                  spread(samples["BM_KeystrokeInV"], 1, " µs"), "`ui_bench`, real time"))
    table.append(("one keystroke in V, key to the painted frame",
                  spread(samples["BM_KeystrokeInVToPaintedFrame"], 1, " µs"),
                  "`ui_bench`, real time"))
    table.append(("window start-up to the first painted frame, CPU time; ratio to the bare window",
                  spread(samples["startup"], 1, " ms") + "; " +
                  spread(samples["startup ratio"], 3), "`bench/startup` probes"))
    table.append(("`zarvik air --t 20 --rh 50`, CPU time", spread(samples["air"], 1, " ms"),
                  "whole process"))
    table.append(("a climate year hour by hour / from sorted hours (Warszawa)",
                  spread(samples["BM_ClimateYearHourly"], 0, " µs") + " / " +
                  spread(samples["BM_ClimateYearSorted"], 2, " µs"), "`climate_bench`"))
    table.append(("`zarvik batch --jobs 1`, %d rows with the whole-year columns, one core: "
                  "design method / against the stations" % rows,
                  spread(samples["design rows/s"], 0, " rows/s") + " / " +
                  spread(samples["stations rows/s"], 0, " rows/s"),
                  "CPU time, `taskset -c 0`, in the same rounds"))
    table.append(("the stations' rows/s over the design method's, round by round",
                  spread(samples["stations / design"], 3), "the same runs"))

    # Peak memory, one run each: the run's own memory (the design method) beside the weather.
    for kind, what in (("design", "design method, no weather"),
                       ("files:1000", "1 000 distinct weather files"),
                       ("files:100:9", "100 weather files x 9 schedules")):
        table_path = portfolio(inputs, rows, kind)
        one = peak_mib([zarvik, "batch", table_path, "--jobs", "1"])
        every = peak_mib([zarvik, "batch", table_path, "--jobs", str(cores)])
        table.append(("peak memory, %d rows, %s: 1 thread / %d threads" % (rows, what, cores),
                      "%.1f MiB / %.1f MiB" % (one, every),
                      "`/usr/bin/time -v`, default `--weather-memory` (512 MiB)"))

    # A bound far below the sources: a table sorted by site lets go of the sources behind it.
    sorted_table = portfolio(inputs, rows, "files:1000", ordered=True)
    bound = ["--weather-memory", "64"]
    one = peak_mib([zarvik, "batch", sorted_table, "--jobs", "1"] + bound)
    every = peak_mib([zarvik, "batch", sorted_table, "--jobs", str(cores)] + bound)
    table.append(("peak memory, %d rows sorted by site, 1 000 distinct weather files, "
                  "`--weather-memory 64`: 1 thread / %d threads" % (rows, cores),
                  "%.1f MiB / %.1f MiB" % (one, every), "`/usr/bin/time -v`"))

    commit = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip()
    print("Measured %s UTC on %s; commit %s; load average %.1f before, %.1f after; %d rounds." % (
        datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M"), machine(),
        commit, load_before, os.getloadavg()[0], rounds))
    print()
    print("| what | figure | how |")
    print("| --- | --- | --- |")
    for what, figure, how in table:
        print("| %s | %s | %s |" % (what, figure, how))


if __name__ == "__main__":
    start = time.time()
    main()
    print("\n(%.0f s)" % (time.time() - start), file=sys.stderr)
