"""The accuracy goal in the report: its own runs, and its lines at the top of
the summary, each model judged by the rules of goal.py."""
from __future__ import annotations

import math

from .common import (BULK_BOX_NM, MODEL_LABEL, MODEL_SHORT, capital, check_summary,
                     closer_to_each_other, fmt_pct, limits_text, low_energy_share, model_covers, write_csv)
from .goal import GOAL_ELEMENTS, GOAL_ENERGIES_KEV, GOAL_TOLERANCE, goal_result, why_missed


def runs(rep):
    """η at the goal's elements and energies for each model, with section 1's seed and
    sample but more electrons: at section 1's count two standard errors are as large
    as the 5 % the goal judges."""
    rep.goal_table, rep.goal_energies = {}, {}
    rep.goal_low_bse = {}  # (model, Z, E0) -> share of the backscattered electrons below 0.1 E0
    rows = []
    for model in rep.models:
        energies = goal_energies(model)
        zs = [z for z in GOAL_ELEMENTS if all(model_covers(model, z, e) for e in energies)]
        table = {}
        rep.goal_energies[model] = energies
        for s, h in rep.runner.run(zs, list(energies), BULK_BOX_NM, rep.n_goal,
                                    histograms=True, elastic=rep.elastic(model)):
            z, e = round(s["sample"]["mean_z"]), s["energy_kev"]
            check_summary(s, rep.notes, f"goal {rep.sym(z)} {e:g} keV {model}")
            table[(z, e)] = (s["backscatter_coefficient"], s["backscatter_coefficient_stderr"])
            if h is not None:
                rep.goal_low_bse[(model, z, e)] = low_energy_share(h["backscattered_energy"], 0.1)
            rows.append([z, rep.sym(z), e, f"{table[(z, e)][0]:.5f}", f"{table[(z, e)][1]:.5f}", model,
                         s.get("electrons", rep.n_goal)])
        rep.goal_table[model] = table
    write_csv(rep.fig_dir / "goal.csv",
              ["z", "element", "energy_kev", "eta", "eta_stderr", "model", "electrons"], rows)


def goal_energies(model):
    """The goal's energies a model's tables reach: it is judged up to the last."""
    return tuple(e for e in GOAL_ENERGIES_KEV if all(model_covers(model, z, e) for z in GOAL_ELEMENTS))


def goal_lines(rep):
    """The accuracy goal for each model, computed from its own runs."""
    out = ["- **The goal:** η within 5 % of the mean measured η for C, Al, Si, Cu and Au at 10, 20 "
           "and 30 keV, and gold's η rising (or flat) from 10 to 30 keV as the measurements rise "
           "(flat: the simulated change is not below zero by more than two standard errors). "
           f"Judged on runs of its own, {rep.n_goal} electrons per point and model (section 1 runs "
           f"{rep.n_eta}), with section 1's seed {rep.args.seed} and sample (a bulk cube of 100 µm). "
           "Per element and energy, each model's difference from the measured mean:", "",
           "  | element | E0 (keV) | η measured (n, ± half range) | "
           + " | ".join(f"{MODEL_LABEL[m]}" for m in rep.models) + " |",
           "  |---|---|---|" + "---|" * len(rep.models)]
    results = {m: goal_result(rep.goal_table[m], rep.measured, rep.goal_energies[m]) for m in rep.models}
    by_point = {m: {(q["z"], q["e"]): q for q in results[m]["points"]} for m in rep.models}
    for p in goal_result({}, rep.measured)["points"]:
        meas = f"{p['mean']:.3f} ({p['n']}, ±{100 * p['spread']:.1f} %)" if p["mean"] is not None else "–"
        cells = []
        for m in rep.models:
            q = by_point[m].get((p["z"], p["e"]))
            cells.append("–" if q is None or q["rel"] is None else
                         f"{fmt_pct(q['rel'])} ± {100 * q['rel_2se']:.1f} %" + ("" if q["ok"] else " ✗"))
        out.append(f"  | {rep.sym(p['z'])} | {p['e']:g} | {meas} | " + " | ".join(cells) + " |")
    out += ["", "  (± after each difference: two standard errors of the simulation, relative to the "
            "measured mean; ✗: outside 5 %.)", ""]
    for m in rep.models:
        r = results[m]
        ok = sum(1 for p in r["points"] if p["ok"])
        g = r["gold"]
        gold_txt = ("gold's simulated η " + (f"changes by {g['sim']:+.3f} ± {2 * g['sim_se']:.3f} (2σ) "
                    f"from {g['lo']:g} to {g['hi']:g} keV" if g["sim"] is not None else "was not run")
                    + (f", the measured means by {g['measured']:+.3f}" if g["measured"] is not None else "")
                    + (" — rising or flat" if g["ok"] else " — falling"))
        short = rep.goal_energies[m] != GOAL_ENERGIES_KEV
        out.append(f"- **{capital(MODEL_LABEL[m])}: goal {'met' if r['met'] else 'not met'}"
                   + (f" up to {rep.goal_energies[m][-1]:g} keV" if short else "") + ".** "
                   f"{ok} of {len(r['points'])} points within 5 %; {gold_txt}"
                   + (f" (judged at {', '.join(f'{e:g}' for e in rep.goal_energies[m])} keV: "
                      f"{limits_text(m)})" if short else "") + ".")
        if m != "rutherford" and not r["met"]:
            out += [f"  - {rep.sym(p['z'])} at {p['e']:g} keV, "
                    + (f"{100 * p['rel']:+.2f} %" if p["rel"] is not None else "–") + ": "
                    + why_missed(p) + cutoff_text(rep, m, p) + other_model_text(rep, m, p) + "."
                    for p in r["failing"]]
    rep.goal = results
    return out + shared_miss_lines(rep, results)


def other_model_text(rep, model, p):
    """Whether screened Rutherford gives the same η at a point a tabulated model
    misses: then the elastic cross section is not what sets the difference."""
    other = rep.goal_table.get("rutherford", {}).get((p["z"], p["e"]))
    if other is None or p["eta"] is None:
        return ""
    d, s2 = p["eta"] - other[0], 2 * math.hypot(p["se"], other[1])
    return (f"; screened Rutherford gives {other[0]:.3f}, {MODEL_LABEL[model]} {p['eta']:.3f}: "
            + (f"the same within two standard errors of the difference (±{s2:.3f}), so the elastic "
               f"cross section does not set this point" if abs(d) <= s2 else
               f"{d:+.3f} apart (two standard errors ±{s2:.3f})"))


def shared_miss_lines(rep, results):
    """The points both models miss, and the bands of η(E0) where both read more than 5 %
    off, the two nearer to each other than to the measurements: what the two models share
    (the energy loss law, the 0.5 keV cut-off) or the measurements set those, not the
    elastic cross section."""
    if len(rep.pair_models) < 2:
        return []
    a, b = (results[m]["points"] for m in rep.pair_models)
    both = [(p, q) for p, q in zip(a, b) if not p["ok"] and not q["ok"] and p["rel"] is not None
            and q["rel"] is not None and closer_to_each_other(p["rel"], q["rel"])]
    bands = []
    if hasattr(rep, "eta_e_bands"):
        for (z, name), rel in rep.eta_e_bands[rep.pair_models[0]].items():
            other = rep.eta_e_bands[rep.pair_models[1]].get((z, name))
            if rel and other:
                ra, rb = sum(rel) / len(rel), sum(other) / len(other)
                if abs(ra) > GOAL_TOLERANCE and abs(rb) > GOAL_TOLERANCE and closer_to_each_other(ra, rb):
                    bands.append(f"{rep.sym(z)} {name} ({fmt_pct(ra)} / {fmt_pct(rb)})")
    if not both and not bands:
        return []
    short = " / ".join(MODEL_SHORT[m] for m in rep.pair_models)
    return ["- **Missed by both models alike** (" + short + "): "
            + "; ".join(f"{rep.sym(p['z'])} at {p['e']:g} keV ({fmt_pct(p['rel'])} / {fmt_pct(q['rel'])})"
                        for p, q in both)
            + (("; " if both else "") + "in η(E0) against all measured points, " + ", ".join(bands)
               if bands else "")
            + ". There the two elastic cross sections agree with each other better than with the "
            "measurements: what they share sets the difference — the continuous energy loss of Joy and "
            "Luo, the 0.5 keV cut-off (the slow backscattered electrons above are the scale of what it "
            "can remove) — or the measurements themselves, whose scatter is given with each point."]


def cutoff_text(rep, model, p):
    """How many backscattered electrons come back slowly, a scale for what the
    0.5 keV cut-off can remove."""
    share = rep.goal_low_bse.get((model, p["z"], p["e"]))
    if share is None:
        return ""
    if p["rel"] > 0:
        return "; the cut-off at 0.5 keV can only lower η, and this point reads high"
    return (f"; {100 * share:.1f} % of its backscattered electrons leave below 0.1 E0, so the cut-off at "
            f"0.5 keV ({0.5 / p['e']:.3f} E0) removes electrons of that order, not the "
            f"{100 * abs(p['rel']):.0f} %" if abs(p["rel"]) > 2 * share else
            f"; {100 * share:.1f} % of its backscattered electrons leave below 0.1 E0: the cut-off at 0.5 keV "
            f"may account for part of it")
