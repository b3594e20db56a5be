"""Section 7 of the report: the backscatter coefficient against the tilt of the
sample, each model against the fit of Arnal et al."""
from __future__ import annotations

import sys

from .common import (BULK_BOX_NM, COLORS, MODEL_LABEL, MODEL_SHORT, capital, check_summary, fmt_pct,
                     measured_bulk, write_csv)
from .formulas import eta_arnal

TILT_ZS = [6, 13, 29, 79]


def _tilt_runs(rep, model, e, tilts, n):
    res = rep.runner.run_tilts(TILT_ZS, e, BULK_BOX_NM, n, tilts, elastic=rep.elastic(model))
    table = {}
    for s in res:
        z, t = round(s["sample"]["mean_z"]), float(s.get("tilt_deg", 0.0))
        check_summary(s, rep.notes, f"tilt {rep.sym(z)} {t:g}° {model}")
        table[(z, round(t, 6))] = (s["backscatter_coefficient"], s["backscatter_coefficient_stderr"])
    missing = [(z, t) for z in TILT_ZS for t in tilts if (z, float(t)) not in table]
    if missing:
        sys.exit(f"varnisk-sim gave no summary for tilt runs {missing} ({model})")
    return table


def section(rep):
    plt = rep.plt
    e = 20.0
    tilts = [0, 40, 80] if rep.args.quick else list(range(0, 90, 10))
    n = rep.n_tilt
    tables = {m: _tilt_runs(rep, m, e, tilts, n) for m in rep.pair_models}
    write_csv(rep.fig_dir / "eta_vs_tilt.csv",
                 ["z", "element", "energy_kev", "tilt_deg", "eta", "eta_stderr", "eta_arnal_fit", "model"],
                 [[z, rep.sym(z), e, t, f"{tables[m][(z, float(t))][0]:.5f}",
                   f"{tables[m][(z, float(t))][1]:.5f}", f"{eta_arnal(z, t):.5f}", m]
                  for m in rep.pair_models for z in TILT_ZS for t in tilts])

    fig, axes = plt.subplots(1, 2, figsize=(13, 5.2))
    tf = [0.5 * i for i in range(0, 171)]
    marker = {"rutherford": dict(fmt="o", mfc=None), "mott": dict(fmt="s", mfc="none", mew=1.3)}
    for z in TILT_ZS:
        col = COLORS[z]
        for m in rep.pair_models:
            t = tables[m]
            eta0 = t[(z, 0.0)][0]
            style = {k: v for k, v in marker[m].items() if v is not None}
            axes[0].errorbar(tilts, [t[(z, float(x))][0] for x in tilts],
                             yerr=[t[(z, float(x))][1] for x in tilts], color=col, ms=5, capsize=2,
                             label=f"{rep.sym(z)} {MODEL_LABEL[m]}", **style)
            axes[1].errorbar(tilts, [t[(z, float(x))][0] / eta0 for x in tilts],
                             yerr=[t[(z, float(x))][1] / eta0 for x in tilts], color=col, ms=5, capsize=2,
                             label=f"{rep.sym(z)} {MODEL_LABEL[m]}", **style)
        axes[0].plot(tf, [eta_arnal(z, x) for x in tf], "--", color=col, lw=1,
                     label=f"{rep.sym(z)} Arnal et al. fit")
        meas = measured_bulk(rep, z, e)
        if meas is not None:
            axes[0].plot([0], [meas], "D", mfc="none", color=col, ms=9)
        axes[1].plot(tf, [eta_arnal(z, x) / eta_arnal(z, 0) for x in tf], "--", color=col, lw=1)
    axes[0].plot([], [], "D", mfc="none", color="k", label="measured, normal incidence")
    axes[0].set_ylabel("backscatter coefficient η")
    axes[0].set_ylim(0, 1)
    axes[0].legend(fontsize=6, ncol=2, loc="upper left")
    axes[1].set_ylabel("η(θ) / η(0)")
    axes[1].set_title("relative to normal incidence (dashed: the fit); filled: screened Rutherford, "
                      "open squares: Mott", fontsize=9)
    axes[1].legend(fontsize=6, ncol=2, loc="upper left")
    for ax in axes:
        ax.set_xlabel("tilt θ, beam to surface normal (degrees)")
        ax.set_xlim(0, 85)
        ax.grid(alpha=0.3)
    fig.tight_layout()
    img = rep.save(fig, "eta_vs_tilt.png")

    shown = [t for t in (0, 40, 60, 80) if t in tilts]
    meas0 = [(z, m) for z in TILT_ZS for m in [measured_bulk(rep, z, e)] if m is not None]
    both = " / ".join(MODEL_SHORT[m] for m in rep.pair_models)
    md = ["## 7. Backscatter coefficient against tilt", "",
          f"![eta against tilt]({img})", "",
          f"*Figure 7. η of bulk C, Al, Cu and Au at 20 keV against the tilt θ of the sample (the angle "
          f"between the beam and the normal of the top face): simulation (points, one binomial standard "
          f"error; {', '.join(f'{MODEL_LABEL[m]} {marker_text}' for m, marker_text in (('rutherford', 'filled circles'), ('mott', 'open squares')) if m in rep.pair_models)}) "
          f"against the fit of Arnal, Verdier and Vincensini (1969), η(θ) = (1 + cos θ)^(−9/√Z) "
          f"(dashed); open diamonds at θ = 0: the mean of the measured normal-incidence values at 20 keV "
          f"(section 1). Right: each curve divided by its own value at θ = 0. "
          f"{rep.runner.caption(n, 'a bulk cube of 100 µm')} for each model; "
          f"θ = {', '.join(str(t) for t in tilts)}°.*",
          "",
          f"η simulated ({both}) and the fit:", "",
          "| element | " + " | ".join(f"η at {t}°: {both} / fit" for t in shown)
          + " | " + " | ".join(f"η({shown[-1]}°)/η(0) {MODEL_LABEL[m]}" for m in rep.pair_models) + " | same, fit |",
          "|---|" + "---|" * (len(shown) + len(rep.pair_models) + 1)]
    rows = []
    for z in TILT_ZS:
        cells = [" / ".join(f"{tables[m][(z, float(t))][0]:.3f}" for m in rep.pair_models) + f" / {eta_arnal(z, t):.3f}"
                 for t in shown]
        r_sim = {m: tables[m][(z, float(shown[-1]))][0] / tables[m][(z, 0.0)][0] for m in rep.pair_models}
        r_fit = eta_arnal(z, shown[-1]) / eta_arnal(z, 0)
        rows.append((z, r_sim, r_fit))
        md.append(f"| {rep.sym(z)} | " + " | ".join(cells) + " | "
                  + " | ".join(f"{r_sim[m]:.2f}" for m in rep.pair_models) + f" | {r_fit:.2f} |")
    md.append("")
    for m in rep.pair_models:
        steeper = [rep.sym(z) for z, rs, rf in rows if rs[m] > rf]
        flatter = [rep.sym(z) for z, rs, rf in rows if rs[m] <= rf]
        md.append(f"- {capital(MODEL_LABEL[m])}: from 0° to {shown[-1]}° the simulated η rises more steeply than "
                  f"the fit for {', '.join(steeper) or 'none'} and less steeply for {', '.join(flatter) or 'none'}.")
    md += ["",
           "No measured η against tilt could be found in a form that could be read for this report "
           "(see reference/README.md), so the comparison is with the fit only. At θ = 0 the fit gives "
           "2^(−9/√Z), a normal-incidence fit of its own: against the measured means at 20 keV it reads "
           + ", ".join(f"{rep.sym(z)} {fmt_pct((eta_arnal(z, 0) - m) / m)}" for z, m in meas0)
           + "; the simulation " + "; ".join(
               f"{MODEL_LABEL[md_]} " + ", ".join(
                   f"{rep.sym(z)} {fmt_pct((tables[md_][(z, 0.0)][0] - m) / m)}" for z, m in meas0)
               for md_ in rep.pair_models)
           + "; the right panel compares the shapes alone. Where the model is expected to deviate: at "
           "normal incidence it carries the errors of section 1 (the screened Rutherford cross section "
           "overestimates large-angle scattering by heavy atoms); at grazing incidence the backscattered "
           "electrons have been "
           "scattered only a few times close to the surface, where single scattering with continuous "
           "energy loss is at its most literal and the result rests on the small-angle part of the "
           "cross section; real surfaces are rough and carry contamination, which the flat, clean box "
           "of the model does not, and that matters most at grazing incidence.", ""]
    rep.tilt_rows, rep.tilt_max = rows, shown[-1]
    rep.md += md
