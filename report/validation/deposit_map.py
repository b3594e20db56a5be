"""Section 6 of the report: the interaction volume of iron at 20 keV, the
deposited energy mapped in depth and x (screened Rutherford only)."""
from __future__ import annotations

import math

from .common import check_summary


def section(rep):
    plt = rep.plt
    from matplotlib.colors import LogNorm
    z, e = 26, 20.0
    r = rep.ko(z, e)
    box = (2.5 * r, 1.5 * r, 2.5 * r)
    [(s, h)] = rep.runner.run([z], [e], box, rep.n_hist, histograms=True)
    check_summary(s, rep.notes, "deposit map Fe")
    dm = h["deposit_map"]
    de, xe, sums = dm["depth_edges"], dm["x_edges"], dm["sums_kev"]
    n = s["electrons"]
    dz = [(de[i + 1] - de[i]) for i in range(len(de) - 1)]
    dx = [(xe[i + 1] - xe[i]) for i in range(len(xe) - 1)]
    # keV per incident electron per um^2 of the (depth, x) plane, summed over z
    img_data = [[1e6 * sums[i][j] / n / (dz[i] * dx[j]) for j in range(len(dx))] for i in range(len(dz))]
    vmax = max(max(row) for row in img_data)
    fig, ax = plt.subplots(figsize=(7.5, 5.5))
    cmap = plt.get_cmap("inferno").copy()
    cmap.set_bad("black")
    cmap.set_under("black")
    im = ax.imshow(img_data, extent=[xe[0] / 1000, xe[-1] / 1000, de[-1] / 1000, de[0] / 1000],
                   aspect="equal", cmap=cmap, norm=LogNorm(vmin=vmax * 1e-4, vmax=vmax),
                   interpolation="nearest")
    th = [math.pi * i / 100 for i in range(101)]
    ax.plot([r / 1000 * math.cos(t) for t in th], [r / 1000 * math.sin(t) for t in th], "w--", lw=1,
            label=f"Kanaya–Okayama range {r:.0f} nm")
    ax.set_xlim(xe[0] / 1000, xe[-1] / 1000)
    ax.set_ylim(de[-1] / 1000, de[0] / 1000)
    ax.set_xlabel("x (µm), beam at x = 0")
    ax.set_ylabel("depth below the surface (µm)")
    ax.legend(loc="lower right", fontsize=8, facecolor="0.25", labelcolor="white")
    cb = fig.colorbar(im, ax=ax)
    cb.set_label("deposited energy, keV per electron per µm² (summed over z)")
    fig.tight_layout()
    img = rep.save(fig, "interaction_volume_fe.png")
    total = sum(sum(row) for row in sums)
    # depth above which 90 % of the mapped energy is deposited
    by_depth = [sum(row) for row in sums]
    acc, d90 = 0.0, float("nan")
    for i, v in enumerate(by_depth):
        if acc + v >= 0.9 * total and v > 0:
            d90 = de[i] + (0.9 * total - acc) / v * dz[i]
            break
        acc += v
    frac = total / n / e
    bal = s.get("energy_balance")
    if bal:
        rep.notes += [] if abs(bal["deposited_kev"] - total) <= 1e-6 * bal["beam_kev"] + 1e-9 else [
            f"deposit map Fe: the map holds {total:.1f} keV, the energy balance says "
            f"{bal['deposited_kev']:.1f} keV deposited"]
    out_of_map = (h.get("outside") or {}).get("deposit_kev", 0.0)
    rep.map_numbers = (r, d90, frac, s["backscatter_coefficient"])
    rep.md += ["## 6. Interaction volume of iron at 20 keV", "",
                f"![interaction volume]({img})", "",
                f"*Figure 6 (screened Rutherford only). Energy deposited in bulk Fe at 20 keV (histogram `deposit_map`), depth "
                f"against x, summed over z, logarithmic colour scale over four decades (black: less, "
                f"or nothing); the dashed half circle has the Kanaya–Okayama radius. "
                f"{rep.runner.caption(rep.n_hist, f'{box[0]:.0f} × {box[1]:.0f} × {box[2]:.0f} nm (x × depth × z)')}.*",
                "",
                f"The map holds {100 * frac:.1f} % of the beam energy"
                + (f"; the backscattered electrons carry away "
                   f"{100 * s['backscattered_energy_fraction']:.1f} % (sum "
                   f"{100 * (frac + s['backscattered_energy_fraction']):.1f} %)"
                   if s.get("backscattered_energy_fraction") is not None else "")
                + (f"; {out_of_map:.1f} keV fell outside the map" if out_of_map else "")
                + f"; η = {s['backscatter_coefficient']:.3f}. 90 % of the mapped energy lies above "
                f"{d90:.0f} nm, {d90 / r:.2f} R_KO.", ""]
