"""The accuracy goal of the report's η against measurement, computed, never typed in.

The goal: the simulated η within 5 % of the mean measured η for C, Al, Si, Cu and
Au at 10, 20 and 30 keV, and gold's η rising (or flat) with energy from 10 to
30 keV as the measurements rise. Pure functions of the runs' numbers and the
measured table, so that they can be checked without the runner.
"""
from __future__ import annotations

import math

GOAL_ELEMENTS = (6, 13, 14, 29, 79)
GOAL_ENERGIES_KEV = (10.0, 20.0, 30.0)
GOAL_TOLERANCE = 0.05
NEAR_KEV = 1.5  # a measured point counts for an energy within this distance
GOLD = 79


def measured_stats(measured, z, e_kev, near_kev=NEAR_KEV):
    """(mean, number of points, half the range relative to the mean) of the measured
    η of element z within near_kev of e_kev, or None when there is none."""
    vals = [m["eta"] for m in measured if m["z"] == z and abs(m["energy_kev"] - e_kev) <= near_kev]
    if not vals:
        return None
    mean = sum(vals) / len(vals)
    return mean, len(vals), (max(vals) - min(vals)) / 2 / mean


def goal_points(table, measured, energies=GOAL_ENERGIES_KEV):
    """One entry per goal element and energy: the simulated η and its standard error
    (None when not run), the measured mean, n and scatter, the relative difference
    and whether it is within the tolerance. `table` maps (Z, E0) to (η, stderr)."""
    out = []
    for z in GOAL_ELEMENTS:
        for e in energies:
            sim, meas = table.get((z, e)), measured_stats(measured, z, e)
            p = {"z": z, "e": e, "eta": None, "se": None, "mean": None, "n": 0, "spread": None,
                 "rel": None, "rel_2se": None, "ok": False}
            if meas is not None:
                p["mean"], p["n"], p["spread"] = meas
            if sim is not None:
                p["eta"], p["se"] = sim
            if sim is not None and meas is not None:
                p["rel"] = (p["eta"] - p["mean"]) / p["mean"]
                p["rel_2se"] = 2 * p["se"] / p["mean"]
                p["ok"] = abs(p["rel"]) <= GOAL_TOLERANCE
            out.append(p)
    return out


def gold_trend(table, measured, lo_kev=GOAL_ENERGIES_KEV[0], hi_kev=GOAL_ENERGIES_KEV[-1]):
    """Gold's change of η from lo_kev to hi_kev, simulated (with the standard error of
    the difference) and measured (difference of the means). Rising or flat: the
    simulated change is not negative by more than two standard errors."""
    a, b = table.get((GOLD, lo_kev)), table.get((GOLD, hi_kev))
    ma, mb = measured_stats(measured, GOLD, lo_kev), measured_stats(measured, GOLD, hi_kev)
    t = {"lo": lo_kev, "hi": hi_kev, "sim": None, "sim_se": None,
         "measured": None if ma is None or mb is None else mb[0] - ma[0], "ok": False}
    if a is not None and b is not None:
        t["sim"], t["sim_se"] = b[0] - a[0], math.hypot(a[1], b[1])
        t["ok"] = t["sim"] >= -2 * t["sim_se"]
    return t


def goal_result(table, measured, energies=GOAL_ENERGIES_KEV):
    """The whole goal at `energies` (a model whose tables end sooner is judged up
    to its last energy): its points, gold's trend from the first energy to the last,
    the points that miss it and whether it is met (every point measured, simulated
    and within tolerance, and gold rising or flat)."""
    points = goal_points(table, measured, energies)
    trend = gold_trend(table, measured, energies[0], energies[-1])
    failing = [p for p in points if not p["ok"]]
    return {"points": points, "gold": trend, "failing": failing,
            "met": not failing and trend["ok"]}


def why_missed(p):
    """What the numbers say about a point outside the tolerance, in a few words."""
    if p["eta"] is None:
        return "not simulated"
    if p["mean"] is None:
        return "no measurement"
    r, s2, sc = abs(p["rel"]), p["rel_2se"], p["spread"]
    combined = math.hypot(s2, sc)
    if r <= s2:
        return (f"within the simulation's own two standard errors (±{100 * s2:.1f} %): "
                f"the 5 % goal is finer than these electrons resolve here")
    if r <= sc:
        return f"within the scatter of the measurements themselves (±{100 * sc:.1f} %)"
    if r <= combined:
        return (f"within the two together (±{100 * combined:.1f} %: simulation ±{100 * s2:.1f} % "
                f"at 2σ, measurements ±{100 * sc:.1f} %)")
    return (f"beyond the simulation's 2σ (±{100 * s2:.1f} %) and the measurements' scatter "
            f"(±{100 * sc:.1f} %) together (±{100 * combined:.1f} %): a real difference, not noise")
