#!/usr/bin/env python3
"""Writes a climate portfolio for the batch benchmark: the units of generate_portfolio.py with the
whole-year columns and a weather source per row, and the weather files it names.

Usage: generate_climate_portfolio.py ROWS KIND FOLDER [sorted]
  KIND  design       the whole-year columns, no weather source (the design method)
        stations     each row against one of the built-in stations
        files:N      each row against one of N hourly weather files (written to FOLDER/weather)
        files:N:S    the same with S schedules (hours x days) spread over the rows
Rows name their sources in a random order unless "sorted" is given. Writes FOLDER/portfolio.csv;
the same ROWS give the same units whatever the KIND.
"""
import math
import os
import random
import sys

HEADER = ("name,mode,TWew [°C],TZew [°C],V [m^3/h],G [kg/m^3],IZew [kJ/kg],INaw [kJ/kg],"
          "Nt [%],X1 [h],X2 [h],N1 [kW],N2 [kW],E2 [PLN],E3 [PLN],investment [PLN],years,"
          "rate [%],escalation [%]")
STATIONS = ["Szczecin", "Poznań", "Warszawa", "Kraków", "Białystok", "Suwałki", "Zakopane"]
SCHEDULES = [(hours, days) for hours in ("0-24", "6-22", "8-18")
             for days in ("pn-nd", "pn-sb", "pn-pt")]
DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def weather_file(path, index):
    """An hourly year of 2023: a yearly and a daily wave, each file a little warmer."""
    offset = (index % 50) / 10.0
    lines = ["czas;t;RH"]
    hour = 0
    for month, days in enumerate(DAYS_IN_MONTH, start=1):
        for day in range(1, days + 1):
            for h in range(24):
                t = 8.0 + offset - 12.0 * math.cos(2 * math.pi * hour / 8760) \
                    - 4.0 * math.cos(2 * math.pi * (h - 3) / 24)
                rh = 75.0 + 15.0 * math.cos(2 * math.pi * h / 24)
                lines.append("2023-%02d-%02d %02d:00;%.1f;%.0f" % (month, day, h, t, rh))
                hour += 1
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    rows = int(sys.argv[1])
    kind = sys.argv[2]
    folder = sys.argv[3]
    ordered = len(sys.argv) > 4 and sys.argv[4] == "sorted"
    os.makedirs(folder, exist_ok=True)
    sources = [("", "")]
    schedules = [("", "")]
    if kind == "stations":
        sources = [(name, "") for name in STATIONS]
    elif kind.startswith("files:"):
        parts = kind.split(":")
        count = int(parts[1])
        if len(parts) > 2:
            schedules = SCHEDULES[:int(parts[2])]
        weather = os.path.join(folder, "weather")
        os.makedirs(weather, exist_ok=True)
        sources = []
        for i in range(count):
            path = os.path.join(weather, "rok-%04d.csv" % i)
            if not os.path.exists(path):
                weather_file(path, i)
            sources.append(("", path))
    elif kind != "design":
        sys.exit("unknown KIND " + kind)
    rng = random.Random(20261215)  # the same units on every run
    pick = random.Random(7)
    climate = kind != "design"
    with open(os.path.join(folder, "portfolio.csv"), "w") as out:
        out.write(HEADER + (",station,weather,hours,days" if climate else "") + "\n")
        for i in range(rows):
            cold = rng.random() < 0.5
            inside = round(rng.uniform(18, 28), 1)
            outside = round(rng.uniform(26, 40), 1) if cold else round(rng.uniform(-25, 12), 1)
            n1 = round(rng.uniform(1, 60), 2)
            out.write("AHU %d,%s,%s,%s,%d,%s,%s,%s,%d,%d,%d,%s,%s,%s,%d,%d,%d,%s,%s" % (
                i, "chlod" if cold else "cieplo", inside, outside,
                rng.randrange(1000, 120000, 50), round(rng.uniform(1.1, 1.25), 3),
                round(rng.uniform(55, 95), 1), round(rng.uniform(35, 60), 1),
                rng.randrange(40, 90), rng.randrange(500, 7000), rng.randrange(2000, 8761),
                n1, round(n1 * rng.uniform(1.05, 1.4), 2), round(rng.uniform(0.5, 1.1), 3),
                rng.randrange(0, 400), rng.randrange(5000, 200000, 100), rng.randrange(5, 31),
                round(rng.uniform(2, 9), 1), round(rng.uniform(0, 6), 1)))
            if climate:
                if ordered:
                    index = i * len(sources) // rows
                    plan = schedules[i * len(schedules) * len(sources) // rows % len(schedules)]
                else:
                    index = pick.randrange(len(sources))
                    plan = schedules[pick.randrange(len(schedules))]
                station, path = sources[index]
                out.write(",%s,%s,%s,%s" % (station, path, plan[0], plan[1]))
            out.write("\n")


if __name__ == "__main__":
    main()
