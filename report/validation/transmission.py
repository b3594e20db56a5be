"""Section 3 of the report: transmission through free films against the
Kanaya-Okayama range (screened Rutherford only)."""
from __future__ import annotations

from .common import check_summary, write_csv


def section(rep):
    plt = rep.plt
    zs = [13, 29, 79]
    e = 15.0
    fracs = [0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25]
    if rep.args.quick:
        fracs = [0.1, 0.5, 1.0]
    width = 20000.0
    data = {}
    for z in zs:
        r = rep.ko(z, e)
        for f in fracs:
            t_nm = round(f * r, 1)
            [(s, _)] = rep.runner.run([z], [e], (width, t_nm, width), rep.n_film)
            check_summary(s, rep.notes, f"film {rep.sym(z)} {t_nm:g} nm")
            data.setdefault(z, []).append((t_nm, s["transmission_coefficient"],
                                           s["transmission_coefficient_stderr"],
                                           s["backscatter_coefficient"], s.get("side", 0)))
    write_csv(rep.fig_dir / "transmission.csv",
              ["z", "element", "thickness_nm", "t", "t_stderr", "eta", "side"],
              [[z, rep.sym(z), t, f"{tt:.5f}", f"{ts:.5f}", f"{eta:.5f}", side]
               for z in zs for t, tt, ts, eta, side in data[z]])
    fig, axes = plt.subplots(1, 2, figsize=(13, 4.8))
    colors = {13: "tab:blue", 29: "tab:orange", 79: "tab:red"}
    for z in zs:
        r = rep.ko(z, e)
        th = [d[0] for d in data[z]]
        axes[0].errorbar(th, [d[1] for d in data[z]], yerr=[d[2] for d in data[z]], fmt="o-",
                         color=colors[z], ms=4, capsize=2, label=f"{rep.sym(z)}")
        axes[0].axvline(r, color=colors[z], ls=":", lw=1.5)
        axes[0].text(r, 1.02, f"R_KO {rep.sym(z)}", color=colors[z], fontsize=7, rotation=90,
                     va="bottom", ha="right")
        axes[1].errorbar([t / r for t in th], [d[1] for d in data[z]], yerr=[d[2] for d in data[z]],
                         fmt="o-", color=colors[z], ms=4, capsize=2, label=f"{rep.sym(z)}")
    axes[0].set_xscale("log")
    axes[0].set_xlabel("film thickness (nm)")
    axes[1].axvline(1.0, color="k", ls=":", lw=1.5, label="Kanaya–Okayama range")
    axes[1].set_xlabel("film thickness / Kanaya–Okayama range")
    for ax in axes:
        ax.set_ylabel("transmission coefficient T")
        ax.set_ylim(-0.02, 1.1)
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    fig.tight_layout()
    img = rep.save(fig, "transmission.png")

    md = ["## 3. Transmission through films", "",
          f"![transmission]({img})", "",
          f"*Figure 3 (screened Rutherford only). Transmission coefficient of Al, Cu and Au films at 15 keV against the film "
          f"thickness (size-y), with the Kanaya–Okayama range R_KO marked (dotted). "
          f"{rep.runner.caption(rep.n_film, 'films 20 µm × 20 µm wide in x and z')}; thicknesses "
          f"{', '.join(f'{f:g}' for f in fracs)} × R_KO.*", "",
          "| film | R_KO at 15 keV (nm) | T at 0.5 R_KO | T at R_KO | thinnest film with T < 0.01, / R_KO | "
          "η of the thinnest film |",
          "|---|---|---|---|---|---|"]
    rep.film = {}
    for z in zs:
        r = rep.ko(z, e)
        d = data[z]
        t_half = next((x[1] for x in d if abs(x[0] / r - 0.5) < 1e-3), float("nan"))
        t_one = next((x[1] for x in d if abs(x[0] / r - 1.0) < 1e-3), float("nan"))
        zero = next((x[0] / r for x in d if x[1] < 0.01), None)
        rep.film[z] = (r, t_half, t_one, zero)
        md.append(f"| {rep.sym(z)} | {r:.0f} | {t_half:.3f} | {t_one:.3f} | "
                  f"{'%.2f' % zero if zero is not None else 'none'} | {d[0][3]:.3f} |")
    md.append("")
    rep.md += md
