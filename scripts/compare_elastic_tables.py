#!/usr/bin/python3
"""Compares the transport cross sections of the two tabulated elastic models,
mott (ini/mott) and nist (ini/nist), for every element both hold (Z = 1 to 94)
at 1, 5, 10 and 20 keV, each computed as its model draws the angles:

  mott: sigma_tr = sigma (1 - <cos theta>), cos theta linear in the cumulative
        probability between the grid angles (trapezoid of 2 pi sin theta dcs);
  nist: sigma_tr = sigma <2 q^2>, q linear in the probability within each of
        the first 199 intervals, the 1 / q^3 tail on [q_199, 1] in the last;
        between table energies sigma log-log and the two tables' means
        weighted 1 - w and w, w = ln(E / E_j) / ln(E_{j+1} / E_j).

It fails when an element's ratio nist / mott lies outside 1 +- TOLERANCE at
any of the energies, the two tables known to be faulty (Rb 37, Mo 42, which
the mott model refuses) excepted; and it fails too when one of those no longer
lies outside at some energy (its refusal would then want a second look).

The tolerance: the two sets come from different atomic potentials (Dirac-
Hartree-Fock-Slater against Hartree-Fock) and differ in how finely they
sample the forward peak, so they never agree exactly. Over the 92 sound
elements the largest departures are 12 % at 1-10 keV (Sc at 1 keV, Sn at 10
keV) and 16 % at 20 keV (Sn), where the forward peak is sharpest and the two
angle grids differ most; the faulty tables depart by 24-108 % at 1-10 keV.
15 % at 1, 5 and 10 keV and 20 % at 20 keV keep a margin over the sound
elements and still catch a table off by a quarter at the lower energies.

usage: scripts/compare_elastic_tables.py [SOURCE_DIR] [--table]
  --table   print every element's ratios, not only the summary"""
import math
import sys

ENERGIES_KEV = (1, 5, 10, 20)
TOLERANCE = {1: 0.15, 5: 0.15, 10: 0.15, 20: 0.20}
FAULTY_MOTT = {37: "Rb", 42: "Mo"}
LAST_SHARED = 94

MOTT_ENERGIES = [0.02, 0.05, 0.075, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1,
                 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30]
MOTT_ANGLES = [math.radians(j if j <= 10 else 10 + 2 * (j - 10)) for j in range(96)]
BOHR2_A2 = 0.2800285


def read_numbers(path, count):
    text = open(path, 'rb').read()
    if text.endswith(b'\x1a'):
        text = text[:-1]
    v = [float(x) for x in text.split()]
    if len(v) != count:
        sys.exit('%s: %d numbers, not %d' % (path, len(v), count))
    return v


def mott_transport(path, e_kev):
    v = read_numbers(path, 2548)
    i = MOTT_ENERGIES.index(e_kev)
    f, total = v[98 * i:98 * i + 96], v[98 * i + 96]
    a, mu = MOTT_ANGLES, [math.cos(x) for x in MOTT_ANGLES]
    c = [0.0]
    for j in range(95):
        c.append(c[-1] + (a[j + 1] - a[j]) * math.pi * (math.sin(a[j]) * f[j] + math.sin(a[j + 1]) * f[j + 1]))
    mean_mu = sum((c[j + 1] - c[j]) * 0.5 * (mu[j] + mu[j + 1]) for j in range(95)) / c[-1]
    return total * (1 - mean_mu)


def nist_mean_two_q2(q):
    m = sum((q[k] ** 2 + q[k] * q[k + 1] + q[k + 1] ** 2) / 3 for k in range(199))
    a = q[199]
    m += 2 * a * a * math.log(1 / a) / (1 - a * a) if a < 1 else 1.0
    return 2 * m / 200


def nist_transport(path, e_kev):
    v = read_numbers(path, 12323)
    blocks = [(v[1 + 202 * j] * BOHR2_A2, v[2 + 202 * j:1 + 202 * (j + 1)]) for j in range(61)]
    energy = [0.05 * 400 ** (j / 60) for j in range(61)]
    x = 60 * math.log(e_kev / 0.05) / math.log(400)
    j = int(math.floor(x + 1e-9))
    if j >= 60 or abs(x - j) < 1e-9:  # a table energy
        return blocks[j][0] * nist_mean_two_q2(blocks[j][1])
    w = math.log(e_kev / energy[j]) / math.log(energy[j + 1] / energy[j])
    sigma = blocks[j][0] * math.exp(w * math.log(blocks[j + 1][0] / blocks[j][0]))
    return sigma * ((1 - w) * nist_mean_two_q2(blocks[j][1]) + w * nist_mean_two_q2(blocks[j + 1][1]))


def main():
    args = [a for a in sys.argv[1:] if a != '--table']
    root = (args[0] if args else '.') + '/ini/'
    ratios = {}
    for z in range(1, LAST_SHARED + 1):
        ratios[z] = [nist_transport(root + 'nist/E%02d.D64' % z, e) / mott_transport(root + 'mott/%02d.dat' % z, e)
                     for e in ENERGIES_KEV]
    faults = []
    for z, r in ratios.items():
        outside = [e for e, x in zip(ENERGIES_KEV, r) if abs(x - 1) > TOLERANCE[e]]
        if z in FAULTY_MOTT and not outside:
            faults.append('Z=%d (%s): refused as faulty, yet within tolerance at every energy' % (z, FAULTY_MOTT[z]))
        if z not in FAULTY_MOTT and outside:
            faults.append('Z=%d: nist/mott %s at %s keV' % (
                z, ', '.join('%.3f' % x for x in r), ', '.join(str(e) for e in outside)))
    if '--table' in sys.argv:
        print('Z    ' + ''.join('%8s' % ('%g keV' % e) for e in ENERGIES_KEV))
        for z, r in ratios.items():
            print('%-4d ' % z + ''.join('%8.3f' % x for x in r) + ('   faulty Mott table' if z in FAULTY_MOTT else ''))
    print('transport cross section nist / mott, Z = 1-%d' % LAST_SHARED)
    print('| energy | tolerance | median | lowest (Z) | highest (Z) | Rb (37) | Mo (42) |')
    print('|---|---|---|---|---|---|---|')
    for k, e in enumerate(ENERGIES_KEV):
        sound = sorted((r[k], z) for z, r in ratios.items() if z not in FAULTY_MOTT)
        print('| %g keV | %g %% | %.3f | %.3f (%d) | %.3f (%d) | %.3f | %.3f |' % (
            e, 100 * TOLERANCE[e], sound[len(sound) // 2][0], sound[0][0], sound[0][1], sound[-1][0], sound[-1][1],
            ratios[37][k], ratios[42][k]))
    for f in faults:
        print('FAIL: ' + f)
    return 1 if faults else 0


sys.exit(main())
