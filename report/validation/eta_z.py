"""Section 1 of the report: the backscatter coefficient against atomic number,
each model against the measured points and the fits."""
from __future__ import annotations

from .common import (BULK_BOX_NM, MODEL_LABEL, MODEL_SHORT, MODEL_STYLE, MODEL_Z_SHIFT, SOURCE_LABEL,
                     SOURCE_MARKER, fmt_pct, limits_text, model_covers)
from .formulas import eta_august, eta_heinrich, eta_reuter
from .goal import measured_stats


def section(rep):
    plt = rep.plt
    zs = [4, 6, 12, 13, 14, 22, 26, 29, 32, 40, 42, 47, 50, 64, 73, 74, 78, 79, 82, 92]
    energies = [10.0, 20.0, 30.0]
    if rep.args.quick:
        zs = [6, 13, 14, 29, 79]
    box = BULK_BOX_NM
    tables, left_out = {}, {}
    for model in rep.models:
        run_e = [e for e in energies if any(model_covers(model, z, e) for z in zs)]
        run_zs = [z for z in zs if all(model_covers(model, z, e) for e in run_e)]
        left_out[model] = ([z for z in zs if z not in run_zs], [e for e in energies if e not in run_e])
        tables[model] = rep.run_eta_table(run_zs, run_e, box, model, "eta(Z)")
    rep.write_eta_csv("eta_vs_z.csv", tables)

    fig, axes = plt.subplots(1, 3, figsize=(15, 5.2), sharey=True)
    zf = [0.5 * i for i in range(8, 2 * 95)]
    for ax, e in zip(axes, energies):
        for model in rep.models:
            t = tables[model]
            mz = [z for z in zs if (z, e) in t]
            ax.errorbar([z + MODEL_Z_SHIFT[model] for z in mz], [t[(z, e)][0] for z in mz],
                        yerr=[t[(z, e)][1] for z in mz], ms=5, capsize=2, zorder=5,
                        label=f"varnisk-sim, {MODEL_LABEL[model]}", **MODEL_STYLE[model])
        ax.plot(zf, [eta_reuter(z) for z in zf], "-", color="tab:cyan", lw=1, label="Reuter (1972)")
        ax.plot(zf, [eta_heinrich(z) for z in zf], "--", color="tab:orange", lw=1, label="Heinrich (1981)")
        ax.plot(zf, [eta_august(z, e) for z in zf], "-.", color="tab:green", lw=1,
                label="August & Wernisch (1989)")
        for src, mk in SOURCE_MARKER.items():
            pts = [m for m in rep.measured if m["source"] == src and abs(m["energy_kev"] - e) <= 1.5]
            if pts:
                ax.plot([m["z"] for m in pts], [m["eta"] for m in pts], mk, mfc="none", ms=7,
                        color="tab:red", label=SOURCE_LABEL[src])
        ax.set_title(f"E0 = {e:g} keV")
        ax.set_xlabel("atomic number Z")
        ax.set_xlim(0, 95)
        ax.set_ylim(0, 0.7)
        ax.grid(alpha=0.3)
    axes[0].set_ylabel("backscatter coefficient η")
    axes[0].legend(fontsize=7, loc="upper left")
    fig.tight_layout()
    img = rep.save(fig, "eta_vs_z.png")

    # numbers: per element with measurements, each model against the measured mean and the fits
    rep.rel_meas = {m: {} for m in rep.models}
    for z in zs:
        for e in energies:
            st = measured_stats(rep.measured, z, e)
            if st is None:
                continue
            rep.meas_scatter[(z, e)] = st[2]
            for model in rep.models:
                if (z, e) in tables[model]:
                    rep.rel_meas[model][(z, e)] = (tables[model][(z, e)][0] - st[0]) / st[0]
    rep.eta_table = tables

    both = " / ".join(MODEL_SHORT[m] for m in rep.models)
    md = ["## 1. Backscatter coefficient against atomic number", "",
          f"![eta against Z]({img})", "",
          f"*Figure 1. η(Z) at 10, 20 and 30 keV: simulation with {rep.models_text()} "
          f"(error bars one binomial standard error as given by the runner"
          + "".join(f"; the {MODEL_LABEL[m]} points drawn {abs(MODEL_Z_SHIFT[m]):g} to the "
                    f"{'right' if MODEL_Z_SHIFT[m] > 0 else 'left'} of their Z"
                    for m in rep.models if MODEL_Z_SHIFT[m])
          + (" so that all can be seen" if len(rep.models) > 1 else "")
          + f") against the fits of Reuter (1972), Heinrich (1981) "
          f"and August & Wernisch (1989) and against measured points (red, open) within ±1.5 keV of "
          f"the panel's energy from Joy's compilation. "
          f"{rep.runner.caption(rep.n_eta, 'a bulk cube of 100 µm')} for each model; normal incidence, "
          f"Z = {', '.join(str(z) for z in zs)}."
          + "".join(f" Not run with {MODEL_LABEL[m]} ({limits_text(m)}): "
                    + "; ".join(([f"Z = {', '.join(map(str, left_out[m][0]))}"] if left_out[m][0] else [])
                                + ([f"E0 = {', '.join(f'{e:g}' for e in left_out[m][1])} keV"]
                                   if left_out[m][1] else [])) + "."
                    for m in rep.models if left_out[m][0] or left_out[m][1])
          + "*", "",
          "Relative difference of the simulated η from the mean of the measured points at that "
          "energy (n = number of measured points averaged; their scatter is given as half the range "
          "between the lowest and the highest, relative to the mean), for each model, and from each "
          f"fit ({both}):", "",
          "| element | E0 (keV) | η measured (n) | measured ± half range | "
          + " | ".join(f"η {MODEL_LABEL[m]} | vs measured" for m in rep.models)
          + f" | vs Reuter ({both}) | vs Heinrich ({both}) | vs August & Wernisch ({both}) |",
          "|---|---|---|---|" + "---|---|" * len(rep.models) + "---|---|---|"]
    for z in zs:
        for e in energies:
            st = measured_stats(rep.measured, z, e)
            if st is None and z not in (6, 13, 14, 29, 47, 79):
                continue
            cells = [rep.sym(z), f"{e:g}", f"{st[0]:.3f} ({st[1]})" if st else "–",
                     f"±{100 * st[2]:.1f} %" if st else "–"]
            for model in rep.models:
                v = tables[model].get((z, e))
                r = rep.rel_meas[model].get((z, e))
                cells += [f"{v[0]:.3f} ± {v[1]:.3f}" if v else "–", fmt_pct(r) if r is not None else "–"]
            for fit in (lambda zz, ee: eta_reuter(zz), lambda zz, ee: eta_heinrich(zz), eta_august):
                f = fit(z, e)
                cells.append(" / ".join(fmt_pct((tables[m][(z, e)][0] - f) / f) if (z, e) in tables[m]
                                        else "–" for m in rep.models))
            md.append("| " + " | ".join(cells) + " |")
    md.append("")
    # overall against the energy-dependent fit
    for model in rep.models:
        t = tables[model]
        for e in energies:
            rel = [(z, (t[(z, e)][0] - eta_august(z, e)) / eta_august(z, e)) for z in zs if (z, e) in t]
            light = [r for z, r in rel if z <= 30]
            heavy = [r for z, r in rel if z >= 70]
            if light and heavy:
                md.append(f"- {MODEL_LABEL[model]}, {e:g} keV, against August & Wernisch: Z ≤ 30 differs by "
                          f"{fmt_pct(min(light))} to {fmt_pct(max(light))} (mean {fmt_pct(sum(light) / len(light))}); "
                          f"Z ≥ 70 by {fmt_pct(min(heavy))} to {fmt_pct(max(heavy))} "
                          f"(mean {fmt_pct(sum(heavy) / len(heavy))}).")
    md.append("")
    rep.md += md
