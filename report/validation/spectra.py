"""Section 5 of the report: energy spectra of the backscattered electrons
(screened Rutherford only)."""
from __future__ import annotations

from .common import check_summary, hist_quantile


def section(rep):
    plt = rep.plt
    zs, e = [29, 79], 20.0
    box = (100000.0, 100000.0, 100000.0)
    res = rep.runner.run(zs, [e], box, rep.n_hist, histograms=True)
    fig, ax = plt.subplots(figsize=(7.5, 4.8))
    rows = []
    for (s, h), z, col in zip(res, zs, ["tab:orange", "tab:red"]):
        check_summary(s, rep.notes, f"spectrum {rep.sym(z)}")
        hh = h["backscattered_energy"]
        edges, counts = hh["edges"], hh["counts"]
        n = s["electrons"]
        x = [0.5 * (edges[i] + edges[i + 1]) for i in range(len(counts))]
        y = [c / n / (edges[i + 1] - edges[i]) for i, c in enumerate(counts)]
        ax.step(x, y, where="mid", color=col,
                label=f"{rep.sym(z)}, η = {s['backscatter_coefficient']:.3f}")
        nb = sum(counts)
        mean = sum(xi * c for xi, c in zip(x, counts)) / nb if nb else float("nan")
        peak = x[max(range(len(counts)), key=lambda i: counts[i])]
        rows.append((z, s["backscatter_coefficient"], mean, peak, hist_quantile(edges, counts, 0.5),
                     s.get("backscattered_mean_energy_kev")))
    ax.set_xlabel("energy of the backscattered electron E / E0")
    ax.set_ylabel("backscattered electrons per incident electron per unit E/E0")
    ax.set_xlim(0, 1)
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    img = rep.save(fig, "bse_spectra.png")
    md = ["## 5. Energy spectra of backscattered electrons", "",
          f"![BSE spectra]({img})", "",
          f"*Figure 5 (screened Rutherford only). Energy distribution of the backscattered electrons of bulk Cu and Au at 20 keV "
          f"(histogram `backscattered_energy`, 100 bins of E/E0); the area under each curve is η. "
          f"{rep.runner.caption(rep.n_hist, 'a bulk cube of 100 µm')}.*", "",
          "| element | η | mean E/E0 | median E/E0 | most probable E/E0 (bin centre) |",
          "|---|---|---|---|---|"]
    for z, eta, mean, peak, med, runner_mean in rows:
        md.append(f"| {rep.sym(z)} | {eta:.3f} | {mean:.3f} | {med:.3f} | {peak:.3f} |")
        if runner_mean is not None and abs(runner_mean / 20.0 - mean) > 0.01:
            rep.notes.append(f"spectrum {rep.sym(z)}: mean E/E0 from the histogram {mean:.3f}, "
                              f"from the summary {runner_mean / 20.0:.3f}")
    md += ["", "No measured spectrum was found to type in (see reference/README.md), so this figure "
           "is not compared with data; it shows the shape the model gives: the heavier element "
           "backscatters more electrons and with less energy lost." if rows[1][3] > rows[0][3]
           and rows[1][1] > rows[0][1] else "No measured spectrum was found to type in (see "
           "reference/README.md), so this figure is not compared with data.", ""]
    rep.spec_rows = rows
    rep.md += md
