#!/usr/bin/env python3
# Writes a synthetic portfolio table of N varied air-handling units for the batch benchmark.
import random
import sys

HEADER = ("name,mode,TWew [°C],TZew [°C],V [m^3/h],G [kg/m^3],IZew [kJ/kg],INaw [kJ/kg],"
          "Nt [%],X1 [h],X2 [h],N1 [kW],N2 [kW],E2 [PLN],E3 [PLN]")


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    rng = random.Random(20261215)  # the same table on every run
    out = sys.stdout
    out.write(HEADER + "\n")
    for i in range(rows):
        cold = rng.random() < 0.5
        inside = round(rng.uniform(18, 28), 1)
        outside = round(rng.uniform(26, 40), 1) if cold else round(rng.uniform(-25, 12), 1)
        n1 = round(rng.uniform(1, 60), 2)
        out.write("AHU %d,%s,%s,%s,%d,%s,%s,%s,%d,%d,%d,%s,%s,%s,%d\n" % (
            i, "chlod" if cold else "cieplo", inside, outside,
            rng.randrange(1000, 120000, 50), round(rng.uniform(1.1, 1.25), 3),
            round(rng.uniform(55, 95), 1), round(rng.uniform(35, 60), 1),
            rng.randrange(40, 90), rng.randrange(500, 7000), rng.randrange(2000, 8761),
            n1, round(n1 * rng.uniform(1.05, 1.4), 2), round(rng.uniform(0.5, 1.1), 3),
            rng.randrange(0, 400)))


if __name__ == "__main__":
    main()
