#!/usr/bin/env python3
"""Checks the Mott tables of ini/mott: the trapezoid of 2 pi sin(theta) dcs
against the tabulated total at every energy, and each element's totals and
transport cross sections against its neighbours in Z (a table out of line
with both neighbours is listed).

usage: scripts/check_mott_tables.py [DATA_DIR]"""
import math
import sys

ENERGIES = [0.02, 0.05, 0.075, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1,
            2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30]
ANGLES = [math.radians(j if j <= 10 else 10 + 2 * (j - 10)) for j in range(96)]


def read(path):
    text = open(path, 'rb').read()
    if text.endswith(b'\x1a'):
        text = text[:-1]
    v = [float(x) for x in text.split()]
    assert len(v) == 2548, (path, len(v))
    return [(v[i * 98:i * 98 + 96], v[i * 98 + 96], v[i * 98 + 97]) for i in range(26)]


def trapezoid(f, weight):
    return sum((ANGLES[j + 1] - ANGLES[j]) * math.pi *
               (weight(ANGLES[j]) * f[j] + weight(ANGLES[j + 1]) * f[j + 1]) for j in range(95))


def main():
    data = (sys.argv[1] if len(sys.argv) > 1 else '.') + '/ini/mott/'
    tables = {z: read(data + '%02d.dat' % z) for z in range(1, 95)}
    worst = {}
    for z, t in tables.items():
        for i, (f, total, _) in enumerate(t):
            d = trapezoid(f, math.sin) / total - 1
            worst[i] = max(worst.get(i, (0, 0)), (abs(d), z))
    print('energy_kev  worst |trapezoid/total - 1|  element')
    for i in range(26):
        print('%8g    %8.4f %%    Z=%d' % (ENERGIES[i], 100 * worst[i][0], worst[i][1]))
    tr = {z: trapezoid(tables[z][21][0], lambda a: math.sin(a) * (1 - math.cos(a))) for z in tables}
    print('transport cross sections at 10 keV (A^2): C %.3g, Cu %.3g, Au %.3g' % (tr[6], tr[29], tr[79]))
    print('element: total at 1 / 10 / 30 keV (A^2) against the mean of its neighbours')
    for z in range(2, 94):
        out = []
        for i in (12, 21, 25):
            mean = (tables[z - 1][i][1] + tables[z + 1][i][1]) / 2
            out.append(tables[z][i][1] / mean - 1)
        if z in (36, 37, 38) or max(abs(x) for x in out) > 0.25:
            print('  Z=%d: %s' % (z, ', '.join('%+.1f %%' % (100 * x) for x in out)))


main()
