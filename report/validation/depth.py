"""Section 4 of the report: the distribution of the greatest depth reached,
against the Kanaya-Okayama range (screened Rutherford only)."""
from __future__ import annotations

from .common import check_summary, hist_quantile, write_csv


def section(rep):
    plt = rep.plt
    zs, energies = [6, 29, 79], [10.0, 20.0, 30.0]
    rows, curves = [], {}
    for z in zs:
        for e in energies:
            r = rep.ko(z, e)
            box = (4 * r, 2 * r, 4 * r)
            [(s, h)] = rep.runner.run([z], [e], box, rep.n_depth, histograms=True)
            check_summary(s, rep.notes, f"depth {rep.sym(z)} {e:g} keV")
            beyond = (h.get("outside") or {}).get("max_depth", 0)
            if beyond:
                rep.notes.append(f"depth {rep.sym(z)} {e:g} keV: {beyond} maximum depths beyond the box")
            md_h = h["max_depth"]
            edges, counts = md_h["edges"], md_h["counts"]
            n = s["electrons"]
            p50, p90, p95 = (hist_quantile(edges, counts, q) for q in (0.5, 0.9, 0.95))
            deepest = max((edges[i + 1] for i, c in enumerate(counts) if c > 0), default=float("nan"))
            curves[(z, e)] = (edges, counts, n, r)
            rows.append((z, e, r, p50, p90, p95, deepest, s.get("transmitted", 0),
                         s.get("max_depth_p95_nm")))
    write_csv(rep.fig_dir / "max_depth.csv",
              ["z", "element", "energy_kev", "ko_range_nm", "p50_nm", "p90_nm", "p95_nm",
               "deepest_bin_edge_nm", "transmitted", "runner_p95_nm"],
              [[z, rep.sym(z), e, f"{r:.1f}", f"{a:.1f}", f"{b:.1f}", f"{c:.1f}", f"{d:.1f}", t,
                "" if rp is None else f"{rp:.1f}"] for z, e, r, a, b, c, d, t, rp in rows])
    fig, axes = plt.subplots(1, 4, figsize=(18, 4.5))
    colors = {10.0: "tab:blue", 20.0: "tab:orange", 30.0: "tab:red"}
    for ax, z in zip(axes, zs):
        for e in energies:
            edges, counts, n, r = curves[(z, e)]
            w = [(edges[i + 1] - edges[i]) / 1000.0 for i in range(len(counts))]
            x = [0.5 * (edges[i] + edges[i + 1]) / 1000.0 for i in range(len(counts))]
            y = [c / n / wi for c, wi in zip(counts, w)]
            ax.step(x, y, where="mid", color=colors[e], label=f"{e:g} keV")
            ax.axvline(r / 1000.0, color=colors[e], ls=":", lw=1.5)
            axes[3].step([0.5 * (edges[i] + edges[i + 1]) / r for i in range(len(counts))],
                         [c / n / ((edges[i + 1] - edges[i]) / r) for i, c in enumerate(counts)],
                         where="mid", color=colors[e],
                         ls={6: "-", 29: "--", 79: ":"}[z], label=f"{rep.sym(z)} {e:g} keV")
        ax.set_xlim(0, 1.6 * max(curves[(z, e)][3] for e in energies) / 1000.0)
        ax.set_title(f"{rep.sym(z)}: maximum depth, dotted = R_KO")
        ax.set_xlabel("maximum depth reached (µm)")
        ax.set_ylabel("electrons per incident electron per µm")
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    axes[3].axvline(1.0, color="k", ls=":", lw=1.5)
    axes[3].set_title("all, depth scaled by R_KO")
    axes[3].set_xlabel("maximum depth / Kanaya–Okayama range")
    axes[3].set_ylabel("per incident electron per unit depth/R_KO")
    axes[3].set_xlim(0, 1.6)
    axes[3].grid(alpha=0.3)
    axes[3].legend(fontsize=6, ncol=1)
    fig.tight_layout()
    img = rep.save(fig, "max_depth.png")
    md = ["## 4. Maximum depth against the Kanaya–Okayama range", "",
          f"![maximum depth]({img})", "",
          f"*Figure 4 (screened Rutherford only). Distribution of the greatest depth each electron reached (histogram "
          f"`max_depth` of the histograms file) for C, Cu and Au at 10, 20 and 30 keV, with the "
          f"Kanaya–Okayama range R_KO dotted; right: all nine with the depth divided by R_KO. "
          f"{rep.runner.caption(rep.n_depth, 'per configuration 4 R_KO wide in x and z and 2 R_KO thick')}.*",
          "", "| element | E0 (keV) | R_KO (nm) | median / R_KO | 90 % / R_KO | 95 % / R_KO | "
          "deepest / R_KO | transmitted |", "|---|---|---|---|---|---|---|---|"]
    for z, e, r, p50, p90, p95, deepest, tr, _ in rows:
        md.append(f"| {rep.sym(z)} | {e:g} | {r:.0f} | {p50 / r:.2f} | {p90 / r:.2f} | {p95 / r:.2f} | "
                  f"{deepest / r:.2f} | {tr} |")
    md.append("")
    rep.depth_rows = rows
    rep.md += md
