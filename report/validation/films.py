"""Section 8 of the report: films on substrates, between the two bulk limits,
beside the free film of the same thickness."""
from __future__ import annotations

import math
import sys

from .common import (BULK_BOX_NM, COLORS, MODEL_LABEL, MODEL_SHORT, capital, check_summary, fmt_pct,
                     measured_bulk, write_csv)


def crossing_thickness(points, level):
    """First thickness at which the values cross `level`, interpolated linearly in
    log thickness between the two points around it; None when they never reach it.
    `points` is [(thickness_nm, value)], thinnest first, all thicknesses positive."""
    for (t1, v1), (t2, v2) in zip(points, points[1:]):
        if v1 == level:
            return t1
        if (v1 - level) * (v2 - level) < 0:
            w = (level - v1) / (v2 - v1)
            return math.exp(math.log(t1) + w * (math.log(t2) - math.log(t1)))
    if points and points[-1][1] == level:
        return points[-1][0]
    return None


def top_layer_nm(summary):
    """Thickness of the top layer as the runner reports it in `layers`."""
    layers = summary.get("layers")
    if not layers or "thickness_nm" not in layers[0]:
        sys.exit(f"summary without the top layer's thickness: {summary.get('layers')!r}")
    return float(layers[0]["thickness_nm"])


def check_layer_balance(s, notes, label):
    """The energy left in the layers must add up to the energy deposited."""
    bal = s.get("energy_balance") or {}
    by_layer = bal.get("deposited_by_layer_kev")
    if by_layer is None:
        return
    if abs(sum(by_layer) - bal["deposited_kev"]) > 1e-9 * bal["beam_kev"] + 1e-6:
        notes.append(f"{label}: the layers hold {sum(by_layer):.3f} keV, "
                     f"the energy balance says {bal['deposited_kev']:.3f} keV deposited")


FILM_SYSTEMS = [(79, 6), (6, 79), (79, 14)]  # (film, substrate)
FILM_FRACS = [0.003, 0.01, 0.02, 0.05, 0.1, 0.2, 0.35, 0.5, 1.0]  # of the film's Kanaya-Okayama range
FILM_BOX_NM = (100000.0, 100000.0, 100000.0)


SMALLEST_NM = 1.0  # the engine's smallest size: a thinner free film cannot be made


def film_thicknesses(rep, z_film, e, fracs):
    return [t for t in (round(f * rep.ko(z_film, e), 1) for f in fracs) if t >= SMALLEST_NM]


def _layered_runs(rep, film, sub, e, thicknesses, n, model):
    stacks = [[(rep.sym(film), t), (rep.sym(sub), None)] for t in thicknesses]
    res = rep.runner.run_layers(stacks, e, FILM_BOX_NM, n, elastic=rep.elastic(model))
    got = {}
    for s in res:
        t = top_layer_nm(s)
        label = f"film {rep.sym(film)} {t:g} nm on {rep.sym(sub)} {e:g} keV {model}"
        check_summary(s, rep.notes, label)
        check_layer_balance(s, rep.notes, label)
        got[t] = (s["backscatter_coefficient"], s["backscatter_coefficient_stderr"])
    out = []
    for t in thicknesses:
        near = [k for k in got if abs(k - t) <= 1e-6 * max(1.0, t)]
        if not near:
            sys.exit(f"varnisk-sim gave no summary for a {t:g} nm {rep.sym(film)} film on {rep.sym(sub)} ({model})")
        out.append((t,) + got[near[0]])
    return out


def _free_film_runs(rep, z, e, thicknesses, n, model):
    out = []
    for t in thicknesses:
        [(s, _)] = rep.runner.run([z], [e], (FILM_BOX_NM[0], t, FILM_BOX_NM[2]), n, elastic=rep.elastic(model))
        check_summary(s, rep.notes, f"free film {rep.sym(z)} {t:g} nm {e:g} keV {model}")
        out.append((t, s["backscatter_coefficient"], s["transmission_coefficient"],
                    s["transmission_coefficient_stderr"]))
    return out


def _film_runs(rep, model, energies, fracs, n, n_bulk):
    """Bulk limits, films on substrates and free films of one elastic model."""
    zs = sorted({z for pair in FILM_SYSTEMS for z in pair})
    bulk, bulk_se = {}, {}
    for s, _ in rep.runner.run(zs, energies, BULK_BOX_NM, n_bulk, elastic=rep.elastic(model)):
        key = (round(s["sample"]["mean_z"]), s["energy_kev"])
        check_summary(s, rep.notes, f"bulk {rep.sym(key[0])} {key[1]:g} keV {model}")
        bulk[key], bulk_se[key] = s["backscatter_coefficient"], s["backscatter_coefficient_stderr"]
    stacked, free = {}, {}
    for film, sub in FILM_SYSTEMS:
        for e in energies:
            th = film_thicknesses(rep, film, e, fracs)
            stacked[(film, sub, e)] = _layered_runs(rep, film, sub, e, th, n, model)
            if (film, e) not in free:
                free[(film, e)] = _free_film_runs(rep, film, e, th, n, model)
    return bulk, bulk_se, stacked, free


FILM_STYLE = {  # (film on substrate, free film): Rutherford filled, Mott open
    "rutherford": (dict(fmt="o-", color="k", mfc="k"), dict(mfc=None, ls="--")),
    "mott": (dict(fmt="s-", color="tab:blue", mfc="none", mew=1.3), dict(mfc="none", ls=":")),
}


def _film_panel(ax, rep, runs, film, sub, e):
    for m in rep.pair_models:
        bulk, _, stacked, free = runs[m]
        pts, ff = stacked[(film, sub, e)], free[(film, e)]
        th = [p[0] for p in pts]
        on, fr = FILM_STYLE[m]
        label = MODEL_SHORT[m]
        ax.errorbar(th, [p[1] for p in pts], yerr=[p[2] for p in pts], ms=4, capsize=2, zorder=5,
                    label=f"η, {rep.sym(film)} on {rep.sym(sub)}, {MODEL_LABEL[m]}", **on)
        fill = {} if fr["mfc"] is None else {"mfc": fr["mfc"]}
        ax.plot(th, [f[1] for f in ff], marker="v", ls=fr["ls"], color="tab:purple", ms=3, lw=1,
                label=f"η, free {rep.sym(film)} film ({label})", **fill)
        ax.plot(th, [f[2] for f in ff], marker="^", ls=fr["ls"], color="tab:cyan", ms=3, lw=1,
                label=f"T, free {rep.sym(film)} film ({label})", **fill)
        for z, what in ((film, "film"), (sub, "substrate")):
            ax.axhline(bulk[(z, e)], color=COLORS[z], lw=1.2, ls="-" if m == "rutherford" else "--",
                       label=f"bulk {rep.sym(z)} ({what}), {label}")
    for z in (film, sub):
        meas = measured_bulk(rep, z, e)
        if meas is not None:
            ax.axhline(meas, color=COLORS[z], lw=1, ls=":", label=f"bulk {rep.sym(z)}, measured")
    ax.axvline(rep.ko(film, e), color="0.4", ls="-.", lw=1)
    ax.set_xscale("log")
    ax.set_ylim(-0.02, 1.02)
    ax.set_title(f"{rep.sym(film)} film on {rep.sym(sub)}, {e:g} keV (dash-dot: R_KO of the film)", fontsize=9)
    ax.set_xlabel("film thickness (nm)")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=5, ncol=2)


def section(rep):
    plt = rep.plt
    energies = [20.0] if rep.args.quick else [10.0, 20.0]
    fracs = [0.01, 0.1, 1.0] if rep.args.quick else FILM_FRACS
    n = rep.n_layers
    # the limits with four times the electrons: every point of a curve is compared with them
    n_bulk = 4 * n
    runs = {m: _film_runs(rep, m, energies, fracs, n, n_bulk) for m in rep.pair_models}
    write_csv(rep.fig_dir / "eta_vs_film.csv",
                 ["film", "substrate", "energy_kev", "thickness_nm", "eta", "eta_stderr",
                  "eta_free_film", "t_free_film", "model"],
                 [[rep.sym(f), rep.sym(sb), e, t, f"{eta:.5f}", f"{se:.5f}", f"{ff[1]:.5f}", f"{ff[2]:.5f}", m]
                  for m in rep.pair_models for (f, sb, e), pts in runs[m][2].items()
                  for (t, eta, se), ff in zip(pts, runs[m][3][(f, e)])])

    fig, axes = plt.subplots(len(energies), len(FILM_SYSTEMS), figsize=(16, 4.8 * len(energies)),
                             squeeze=False)
    for i, e in enumerate(energies):
        for j, (film, sub) in enumerate(FILM_SYSTEMS):
            _film_panel(axes[i][j], rep, runs, film, sub, e)
        axes[i][0].set_ylabel("η, or T of the free film")
    fig.tight_layout()
    img = rep.save(fig, "eta_vs_film.png")

    both = "mott" in rep.pair_models
    md = ["## 8. Films on substrates", "",
          f"![eta against film thickness]({img})", "",
          f"*Figure 8. η of a film on a bulk substrate against the film thickness: Au on C, C on Au and "
          f"Au on Si at {' and '.join(f'{e:g}' for e in energies)} keV, "
          + ("screened Rutherford (black, filled circles) and Mott (blue, open squares), " if both else
             "screened Rutherford (black), ")
          + "between the two bulk limits (horizontal lines: simulated, solid"
          + (" for screened Rutherford and dashed for Mott" if both else "")
          + "; mean of the measured normal-incidence values of section 1, dotted). For comparison the "
          "free-standing film, the film material alone as a box of that thickness: its η (purple) and its "
          "transmission T (cyan)" + ("; R: screened Rutherford, dashed; M: Mott, dotted with open markers"
                                      if both else "") + ". "
          f"{rep.runner.caption(n, 'substrate and free films 100 µm wide in x and z, substrate down to 100 µm')} "
          f"for each model; the bulk limits {n_bulk} electrons each; "
          f"film thicknesses {', '.join(f'{f:g}' for f in fracs)} × R_KO of the film material, "
          f"those below {SMALLEST_NM:g} nm (the smallest size the engine takes) left out.*", "",
          "| film on substrate | E0 (keV) | model | η bulk substrate | η bulk film | film for half the change "
          "(nm, / R_KO) | film for 90 % of the change (nm) | T of the free film: at half, at 90 % |",
          "|---|---|---|---|---|---|---|---|"]
    rows = []
    for film, sub in FILM_SYSTEMS:
        for e in energies:
            for m in rep.pair_models:
                bulk, _, stacked, free = runs[m]
                pts, ff = stacked[(film, sub, e)], free[(film, e)]
                lo, hi = bulk[(sub, e)], bulk[(film, e)]
                frac = [(t, (eta - lo) / (hi - lo)) for t, eta, _ in pts]
                free_t = [(t, tt) for t, _, tt, _ in ff]
                half, ninety = crossing_thickness(frac, 0.5), crossing_thickness(frac, 0.9)
                t_at = [None if x is None else _interp_log(free_t, x) for x in (half, ninety)]
                r = rep.ko(film, e)
                rows.append((m, film, sub, e, lo, hi, half, ninety, t_at, r))
                md.append(f"| {rep.sym(film)} on {rep.sym(sub)} | {e:g} | {MODEL_LABEL[m]} | {lo:.3f} | "
                          f"{hi:.3f} | {_thickness_text(frac, half, 0.5, r)} | {_thickness_text(frac, ninety, 0.9)} | "
                          + ", ".join(f"{x:.2f}" if x is not None else "–" for x in t_at) + " |")
    md += ["", "No measured η of films on substrates could be found in a form that could be read for "
           "this report (see reference/README.md); the figure is compared with the bulk limits only: the "
           "simulated ones, and the measured bulk values where section 1 has them.", ""]
    for m in rep.pair_models:
        bulk, bulk_se, stacked, _ = runs[m]
        md += [f"- {capital(MODEL_LABEL[m])}: {line}" for line in
               _film_findings(rep, [r[1:] for r in rows if r[0] == m], stacked, bulk, bulk_se, energies)]
    md += ["", "Where the model is expected to deviate: the film is a flat, continuous layer of bulk "
           "density with a sharp interface, while real films a few nanometres thick are islands of lower "
           "density, often with a rough or mixed interface and a contamination layer on top; and both ends "
           "of every curve carry the errors of the bulk values (section 1).", ""]
    rep.film_rows = rows
    rep.md += md


def _thickness_text(frac, t, level, r=None):
    if t is None:
        first = frac[0]
        return f"< {first[0]:g}" if first[1] >= level else "not reached"
    return f"{t:.0f} ({t / r:.3f})" if r else f"{t:.0f}"


def outside_limits(eta, se, limits):
    """Whether eta lies beyond either limit by more than two standard errors of the
    difference; `limits` is [(value, its standard error)] for the two bulk runs."""
    (a, sa), (b, sb) = sorted(limits)
    return eta < a - 2 * math.hypot(se, sa) or eta > b + 2 * math.hypot(se, sb)


def _film_findings(rep, rows, stacked, bulk, bulk_se, energies):
    """What the film runs show, each line from the numbers."""
    out = []
    outside = [(f, sb, e, t) for (f, sb, e), pts in stacked.items() for t, eta, se in pts
               if outside_limits(eta, se, [(bulk[(z, e)], bulk_se[(z, e)]) for z in (f, sb)])]
    n = sum(len(p) for p in stacked.values())
    out.append(f"{n - len(outside)} of {n} film runs lie between the two simulated bulk limits "
               f"(within two standard errors of the difference)" + ("." if not outside else "; outside: " + ", ".join(
                   f"{rep.sym(f)} {t:g} nm on {rep.sym(sb)} at {e:g} keV" for f, sb, e, t in outside) + "."))
    t90 = [(f, sb, e, t_at[1]) for f, sb, e, _, _, _, _, t_at, _ in rows if t_at[1] is not None]
    if t90:
        out.append("At the thickness that gives 90 % of the change the free film transmits T = "
                   + ", ".join(f"{tt:.2f} ({rep.sym(f)} on {rep.sym(sb)}, {e:g} keV)" for f, sb, e, tt in t90)
                   + (": η saturates at a thinner film than the one that stops the beam, as an electron "
                      "that comes back has crossed the film twice." if all(x[3] > 0.05 for x in t90) else "."))
    for z in sorted({z for f, sb, *_ in rows for z in (f, sb)}):
        parts = []
        for e in energies:
            meas = measured_bulk(rep, z, e)
            if meas is not None:
                parts.append(f"{fmt_pct((bulk[(z, e)] - meas) / meas)} at {e:g} keV")
        if parts:
            out.append(f"Bulk {rep.sym(z)}, simulated against the measured mean: " + ", ".join(parts) + ".")
    return out


def _interp_log(points, thickness):
    """Value at `thickness`, linear in log thickness between the two points around it."""
    for (t1, v1), (t2, v2) in zip(points, points[1:]):
        if t1 <= thickness <= t2:
            w = (math.log(thickness) - math.log(t1)) / (math.log(t2) - math.log(t1))
            return v1 + w * (v2 - v1)
    return None
