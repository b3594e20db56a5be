"""Section 2 of the report: the backscatter coefficient against beam energy,
each model against the fits and every measured point in bands of energy."""
from __future__ import annotations

from .common import (MODEL_LABEL, MODEL_LIMITS, MODEL_STYLE, SOURCE_LABEL, SOURCE_MARKER,
                     band_differences, fmt_pct, model_covers)
from .formulas import eta_august, eta_heinrich, eta_reuter


def section(rep):
    plt = rep.plt
    zs = [6, 13, 29, 79]
    energies = [1, 1.5, 2, 3, 5, 7.5, 10, 15, 20, 25, 30, 40, 50]
    if rep.args.quick:
        energies = [1, 5, 10, 30, 50]
    box = (100000.0, 100000.0, 100000.0)
    tables, run_e = {}, {}
    for model in rep.models:
        run_e[model] = [e for e in energies if all(model_covers(model, z, e) for z in zs)]
        tables[model] = rep.run_eta_table(zs, run_e[model], box, model, "eta(E0)")
    rep.write_eta_csv("eta_vs_e.csv", tables)
    fig, axes = plt.subplots(1, 4, figsize=(17, 5.0))
    ef = [1 + 0.25 * i for i in range(197)]
    for ax, z in zip(axes, zs):
        for model in rep.models:
            es = run_e[model]
            ax.errorbar(es, [tables[model][(z, e)][0] for e in es],
                        yerr=[tables[model][(z, e)][1] for e in es], ms=5, capsize=2, zorder=5,
                        ls="-", lw=1, label=f"varnisk-sim, {MODEL_LABEL[model]}", **MODEL_STYLE[model])
        ax.plot(ef, [eta_august(z, e) for e in ef], "-.", color="tab:green", lw=1,
                label="August & Wernisch (1989)")
        ax.axhline(eta_reuter(z), color="tab:cyan", lw=1, label="Reuter (1972)")
        ax.axhline(eta_heinrich(z), color="tab:orange", ls="--", lw=1, label="Heinrich (1981)")
        for src, mk in SOURCE_MARKER.items():
            pts = [m for m in rep.measured if m["source"] == src and m["z"] == z]
            if pts:
                ax.plot([m["energy_kev"] for m in pts], [m["eta"] for m in pts], mk, mfc="none", ms=7,
                        color="tab:red", label=SOURCE_LABEL[src])
        ax.set_title(f"{rep.sym(z)} (Z = {z})")
        ax.set_xlabel("beam energy E0 (keV)")
        ax.set_xscale("log")
        ax.set_xticks([1, 2, 5, 10, 20, 50])
        ax.set_xticklabels(["1", "2", "5", "10", "20", "50"])
        ax.grid(alpha=0.3)
        ax.legend(fontsize=6)
    axes[0].set_ylabel("backscatter coefficient η")
    fig.tight_layout()
    img = rep.save(fig, "eta_vs_e.png")

    cut = [f"{MODEL_LABEL[m]} up to {max(run_e[m]):g} keV (its tables end at {MODEL_LIMITS[m][0]:g} keV)"
           for m in rep.models if run_e[m] != energies]
    md = ["## 2. Backscatter coefficient against beam energy", "",
          f"![eta against E0]({img})", "",
          f"*Figure 2. η(E0) for C, Al, Cu and Au from 1 to 50 keV: simulation with "
          f"{rep.models_text()}"
          + (f", {'; '.join(cut)}" if cut else "")
          + f", against the fits (Reuter and Heinrich do not depend on E0) and against the measured sets "
          f"of Joy's compilation. {rep.runner.caption(rep.n_eta, 'a bulk cube of 100 µm')} for each "
          f"model; E0 = {', '.join(f'{e:g}' for e in energies)} keV. The Hunger–Küchler form behind "
          f"August & Wernisch was fitted to 4–40 keV data. No further measured η (for instance at low "
          f"energy under ultra-high vacuum) could be read as numbers for this report; see "
          f"reference/README.md.*", "",
          "| element | model | η sim. at lowest E0 | η sim. at highest E0 | change 10 keV → highest, sim. | "
          "same, August & Wernisch |",
          "|---|---|---|---|---|---|"]
    for z in zs:
        for model in rep.models:
            t, es = tables[model], run_e[model]
            lo, hi = es[0], es[-1]
            ch_sim = t[(z, hi)][0] - t[(z, 10.0)][0] if (z, 10.0) in t else float("nan")
            ch_fit = eta_august(z, hi) - eta_august(z, 10.0)
            md.append(f"| {rep.sym(z)} | {MODEL_LABEL[model]} | {t[(z, lo)][0]:.3f} ({lo:g} keV) | "
                      f"{t[(z, hi)][0]:.3f} ({hi:g} keV) | {ch_sim:+.3f} | {ch_fit:+.3f} |")
    md.append("")
    # each measured point against the simulation interpolated (linear in log E0) to its energy
    bands = [("E0 < 10 keV", 0.0, 9.99), ("10–20 keV", 9.99, 20.5), ("E0 > 20.5 keV", 20.5, 60.0)]
    md += ["Each measured point against the simulation interpolated to its energy (linear in log E0), "
           "relative difference averaged over the points in each band (number of points; a model is "
           "compared only within the energies it ran):", "",
           "| element | model | " + " | ".join(b[0] for b in bands) + " |",
           "|---|---|" + "---|" * len(bands)]
    rep.eta_e_bands = {m: {} for m in rep.models}
    for z in zs:
        for model in rep.models:
            cells = []
            for name, lo_e, hi_e in bands:
                rel = band_differences(rep.measured, tables[model], run_e[model], z, lo_e, hi_e)
                rep.eta_e_bands[model][(z, name)] = rel
                cells.append(f"{fmt_pct(sum(rel) / len(rel))} ({len(rel)})" if rel else "–")
            md.append(f"| {rep.sym(z)} | {MODEL_LABEL[model]} | " + " | ".join(cells) + " |")
    md.append("")
    rep.eta_e_table, rep.eta_e_energies = tables, run_e
    rep.md += md
