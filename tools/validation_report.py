#!/usr/bin/env python3
"""Validation report of the batch runner against published electron data.

Runs the engine through the Python module (build/python, the numbers
varnisk-sim gives) for every number it shows, draws the figures with
matplotlib (Agg backend) into docs/validation/ and writes docs/validation.md.

    PYTHONPATH=build/python python3 tools/validation_report.py          # full report, a few minutes on 2 cores
    PYTHONPATH=build/python python3 tools/validation_report.py --quick  # smoke run, into build/validation-quick

Reference data: docs/reference/ (measured backscatter coefficients with their
sources; the fits and the Kanaya-Okayama range are written out below, with
their sources, and in docs/reference/README.md). The sections on tilted beams
and films on substrates are in tools/validation_layers.py.
"""
from __future__ import annotations

import argparse
import csv
import datetime
import math
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.dont_write_bytecode = True  # the sections imported from tools/ leave no __pycache__ there
sys.path.insert(0, str(Path(__file__).resolve().parent))
from validation_goal import (GOAL_ELEMENTS, GOAL_ENERGIES_KEV, GOAL_TOLERANCE, goal_result,  # noqa: E402
                             measured_stats, why_missed)


# --------------------------------------------------------------------------- set-up

def _system_python_has_matplotlib():
    """The Debian interpreter, when it is not this one and can import matplotlib."""
    sys_py = "/usr/bin/python3"
    if not os.path.exists(sys_py) or os.path.realpath(sys.executable) == os.path.realpath(sys_py):
        return None
    ok = subprocess.run([sys_py, "-c", "import matplotlib"], capture_output=True).returncode == 0
    return sys_py if ok else None


def ensure_matplotlib():
    """Import matplotlib with the Agg backend. When it is missing: run again under the
    system interpreter if that one has it, else install python3-matplotlib with apt-get
    (as root, or through sudo) and use it."""
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        sys_py = _system_python_has_matplotlib()
        if sys_py is None:
            sudo = [] if os.geteuid() == 0 else ["sudo"]
            if sudo and shutil.which("sudo") is None:
                sys.exit("python3-matplotlib is missing and neither root nor sudo is available")
            print("Installing python3-matplotlib with apt-get ...", file=sys.stderr)
            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
            subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "python3-matplotlib"],
                           check=True, env=env)
            sys_py = _system_python_has_matplotlib()
        if sys_py is not None:
            os.execv(sys_py, [sys_py, os.path.abspath(sys.argv[0])] + sys.argv[1:])
        import importlib
        importlib.invalidate_caches()
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


# --------------------------------------------------------------------------- reference formulas

def eta_reuter(z):
    """Reuter (1972): eta = -0.0254 + 0.016 Z - 1.86e-4 Z^2 + 8.3e-7 Z^3 (no energy dependence).
    W. Reuter, Proc. 6th Int. Conf. on X-ray Optics and Microanalysis (Univ. of Tokyo
    Press, 1972) p. 121; quoted in L. Reimer, Scanning Electron Microscopy, 2nd ed.
    (Springer, 1998)."""
    return -0.0254 + 0.016 * z - 1.86e-4 * z ** 2 + 8.3e-7 * z ** 3


def eta_heinrich(z):
    """Heinrich (1981): eta = 0.5 - 0.228e-4 (80 - Z) |80 - Z|^1.3 (no energy dependence).
    K. F. J. Heinrich, Electron Beam X-Ray Microanalysis (Van Nostrand Reinhold, 1981)."""
    return 0.5 - 0.228e-4 * (80.0 - z) * abs(80.0 - z) ** 1.3


def eta_august(z, e_kev):
    """August and Wernisch (1989): the Hunger-Kuechler (1979) form
    eta = C(Z) E0^m(Z), m = 0.1382 - 0.9211/sqrt(Z),
    C = 0.1904 - 0.2236 lnZ + 0.1292 ln^2 Z - 0.01491 ln^3 Z, times (0.9987 + 2.167e-4 Z),
    E0 in keV. H.-J. August and J. Wernisch, phys. stat. sol. (a) 114, 629 (1989)."""
    lz = math.log(z)
    c = 0.1904 - 0.2236 * lz + 0.1292 * lz ** 2 - 0.01491 * lz ** 3
    return c * (0.9987 + 2.167e-4 * z) * e_kev ** (0.1382 - 0.9211 / math.sqrt(z))


def ko_range_nm(z, a, rho, e_kev):
    """Kanaya-Okayama range R (um) = 0.0276 A E0^1.67 / (Z^0.89 rho), returned in nm.
    K. Kanaya and S. Okayama, J. Phys. D: Appl. Phys. 5, 43 (1972)."""
    return 1000.0 * 0.0276 * a * e_kev ** 1.67 / (z ** 0.89 * rho)


# --------------------------------------------------------------------------- data tables

def read_elements(data_dir: Path):
    """Z -> (symbol, A, density) from the program's own element table."""
    table = {}
    with open(data_dir / "ini" / "defAtomieDens.VarniskDati", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            z, sym, a, rho = line.split(";")[:4]
            table[int(z)] = (sym, float(a), float(rho))
    return table


def read_measured(path: Path):
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f if not l.startswith("#")]
    for r in csv.DictReader(lines):
        rows.append({"element": r["element"], "z": int(r["z"]), "energy_kev": float(r["energy_kev"]),
                     "eta": float(r["eta"]), "source": r["source"]})
    return rows


SOURCE_LABEL = {
    "bishop1963": "Bishop (thesis, 1963/66)",
    "heinrich1966": "Heinrich (1966)",
    "hunger1979": "Hunger & Küchler (1979)",
    "reimer1980": "Reimer & Tollkamp (1980)",
    "neubert1980": "Neubert & Rogaschewski (1980)",
}
SOURCE_MARKER = {"bishop1963": "s", "heinrich1966": "^", "hunger1979": "D",
                 "reimer1980": "v", "neubert1980": "P"}


# --------------------------------------------------------------------------- elastic models

# The runner's --elastic values, in the order the report shows them. Mott's tables end
# at 30 keV and Z 94 and the runner refuses beyond, so those points are not run for it.
MODELS = ("rutherford", "mott")
MODEL_LABEL = {"rutherford": "screened Rutherford", "mott": "Mott"}
MODEL_SHORT = {"rutherford": "R", "mott": "M"}
# errorbar styles: Rutherford black filled, Mott blue open; the same error bars
MODEL_STYLE = {"rutherford": dict(fmt="o", color="k", mfc="k"),
               "mott": dict(fmt="s", color="tab:blue", mfc="none", mew=1.3)}
MODEL_Z_SHIFT = {"rutherford": 0.0, "mott": 0.8}  # in figure 1, so the two do not hide each other
MOTT_MAX_KEV, MOTT_MAX_Z = 30.0, 94
BULK_BOX_NM = (100000.0, 100000.0, 100000.0)  # a 100 µm cube: bulk for every beam here


def model_covers(model, z, e_kev):
    """Whether the runner accepts this element and beam energy for the model."""
    return model != "mott" or (e_kev <= MOTT_MAX_KEV and z <= MOTT_MAX_Z)


def low_energy_share(hist, below):
    """Share of the counts of an E/E0 histogram in the bins below `below`."""
    total = sum(hist["counts"])
    low = sum(c for c, lo in zip(hist["counts"], hist["edges"]) if lo < below - 1e-12)
    return low / total if total else 0.0


def band_differences(measured, table, energies, z, lo_kev, hi_kev):
    """(simulated - measured) / measured for each measured point of element z with
    lo_kev < E0 <= hi_kev inside the simulated energies, the simulation interpolated
    linearly in log E0 between its two neighbouring energies."""
    rel = []
    for m in measured:
        e = m["energy_kev"]
        if m["z"] != z or not (lo_kev < e <= hi_kev) or not (energies[0] <= e <= energies[-1]):
            continue
        i = max(k for k in range(len(energies)) if energies[k] <= e)
        if i == len(energies) - 1:
            sim = table[(z, energies[i])][0]
        else:
            e1, e2 = energies[i], energies[i + 1]
            w = math.log(e / e1) / math.log(e2 / e1)
            sim = (1 - w) * table[(z, e1)][0] + w * table[(z, e2)][0]
        rel.append((sim - m["eta"]) / m["eta"])
    return rel


# --------------------------------------------------------------------------- the runner

class Runner:
    """Runs the engine through the Python module `varnisk`, built with varnisk-sim
    (build/python; scripts/validation.sh builds it and sets PYTHONPATH). Each
    configuration is one run, with the numbers varnisk-sim gives for it."""

    def __init__(self, data: Path, threads: int, seed: int, max_steps: int):
        try:
            import varnisk
        except ImportError as e:
            sys.exit(f"the Python module varnisk cannot be imported ({e}); build it with "
                     "cmake --build build --target varnisk_python and set PYTHONPATH=build/python "
                     "(or run bash scripts/validation.sh)")
        self.varnisk = varnisk
        self.data = data
        self.threads, self.seed, self.max_steps = threads, seed, max_steps
        self.seconds = 0.0
        self.calls = 0

    def _one(self, size_nm, energy, electrons, elastic, histograms=False, **sample):
        """One run: its summary, and its distributions when asked for (else None)."""
        v = self.varnisk
        t0 = time.time()
        try:
            # Sizes to 10 significant digits, as a varnisk-sim command line would give them: every
            # point can be run again by hand with the same numbers.
            size = tuple(float(f"{x:.10g}") for x in size_nm)
            exp = v.Experiment(**sample, size_nm=size, energy_kev=energy, elastic=elastic or "rutherford",
                               max_steps=self.max_steps, data_dir=str(self.data))
        except ValueError as e:
            sys.exit(f"the engine refused {sample} at {energy:g} keV in {size_nm}: {e}")
        r = v.run(exp, electrons, seed=self.seed, threads=self.threads)
        self.seconds += time.time() - t0
        self.calls += 1
        return r.to_dict(), r.histograms_to_dict() if histograms else None

    def run(self, elements, energies, size_nm, electrons, histograms=False, elastic=None):
        """Every (element, energy) pair, elements outer, energies inner; a list of
        (summary, histograms or None)."""
        return [self._one(size_nm, e, electrons, elastic, histograms, material=z)
                for z in elements for e in energies]

    def run_tilts(self, elements, energy, size_nm, electrons, tilts, elastic=None):
        """Every (element, tilt) pair at one energy; the summaries, which list the tilt."""
        return [self._one(size_nm, energy, electrons, elastic, material=z, tilt_deg=t)[0]
                for z in elements for t in tilts]

    def run_layers(self, stacks, energy, size_nm, electrons, elastic=None):
        """Each stack of layers ([(material, thickness_nm), ..., (material, None)]) at one
        energy; the summaries, which list the layers."""
        return [self._one(size_nm, energy, electrons, elastic, layers=stack)[0] for stack in stacks]

    def caption(self, electrons, box):
        return (f"{electrons} electrons per point, seed {self.seed}, {self.threads} threads, "
                f"step limit {self.max_steps}; sample {box}")


# --------------------------------------------------------------------------- helpers

def fmt_pct(x):
    return f"{100 * x:+.1f} %"


def closer_to_each_other(ra, rb):
    """Two models' differences from a measurement lie on the same side and nearer to each
    other than either is to the measurement."""
    return ra * rb > 0 and abs(ra - rb) < min(abs(ra), abs(rb))


def capital(text):
    return text[:1].upper() + text[1:]


def write_csv(path: Path, header, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(header)
        w.writerows(rows)


def check_summary(s, notes, label):
    if s.get("warnings", 0):
        notes.append(f"{label}: {s['warnings']} electrons reached the step limit {s.get('max_steps')}")
    if s.get("complete") is False:
        notes.append(f"{label}: run incomplete")


def measured_near(measured, z, e_kev, tol=1.5):
    return [m for m in measured if m["z"] == z and abs(m["energy_kev"] - e_kev) <= tol]


def hist_quantile(edges, counts, q):
    total = sum(counts)
    if total <= 0:
        return float("nan")
    target, acc = q * total, 0.0
    for i, c in enumerate(counts):
        if acc + c >= target and c > 0:
            return edges[i] + (target - acc) / c * (edges[i + 1] - edges[i])
        acc += c
    return edges[-1]


# --------------------------------------------------------------------------- the report

class Report:
    def __init__(self, args, plt):
        self.args, self.plt = args, plt
        self.out = Path(args.out)
        self.fig_dir = self.out / "validation"
        self.fig_dir.mkdir(parents=True, exist_ok=True)
        self.elements = read_elements(Path(args.data))
        self.measured = read_measured(REPO / "docs" / "reference" / "backscatter_measured.csv")
        self.runner = Runner(Path(args.data), args.threads, args.seed, args.max_steps)
        self.md = []          # report body, section by section
        self.summary = []     # key numbers for the top of the report
        self.notes = []       # warnings from the runs
        self.meas_scatter = {}  # (Z, E0) -> half the range of the measured values, relative
        q = args.quick
        self.n_eta = 300 if q else args.electrons_eta
        self.n_film = 300 if q else args.electrons_film
        self.n_depth = 500 if q else args.electrons_depth
        self.n_hist = 1000 if q else args.electrons_hist
        self.n_tilt = 300 if q else args.electrons_tilt
        self.n_layers = 300 if q else args.electrons_layers
        self.n_goal = 600 if q else args.electrons_goal
        self.models = list(MODELS)

    def elastic(self, model):
        """The engine's name of a model."""
        return model

    def models_text(self):
        marks = {"rutherford": "black, filled", "mott": "blue, open"}
        return " and ".join(f"the {MODEL_LABEL[m]} cross section ({marks[m]})" for m in self.models)

    # --- small utilities
    def ko(self, z, e):
        sym, a, rho = self.elements[z]
        return ko_range_nm(z, a, rho, e)

    def sym(self, z):
        return self.elements[z][0]

    def save(self, fig, name):
        path = self.fig_dir / name
        fig.savefig(path, dpi=110)
        self.plt.close(fig)
        return f"validation/{name}"

    def run_eta_table(self, zs, energies, box, model, label):
        """{(z, E0): (eta, stderr)} of bulk runs of every element at every energy."""
        table = {}
        for s, _ in self.runner.run(zs, energies, box, self.n_eta, elastic=self.elastic(model)):
            z, e = round(s["sample"]["mean_z"]), s["energy_kev"]
            check_summary(s, self.notes, f"{label} {self.sym(z)} {e:g} keV {model}")
            table[(z, e)] = (s["backscatter_coefficient"], s["backscatter_coefficient_stderr"])
        return table

    def write_eta_csv(self, name, tables):
        write_csv(self.fig_dir / name, ["z", "element", "energy_kev", "eta", "eta_stderr", "model"],
                  [[z, self.sym(z), e, f"{v[0]:.5f}", f"{v[1]:.5f}", model]
                   for model in self.models for (z, e), v in sorted(tables[model].items())])

    # --- figure 1: eta against Z
    def eta_vs_z(self):
        plt = self.plt
        zs = [4, 6, 12, 13, 14, 22, 26, 29, 32, 40, 42, 47, 50, 64, 73, 74, 78, 79, 82, 92]
        energies = [10.0, 20.0, 30.0]
        if self.args.quick:
            zs = [6, 13, 14, 29, 79]
        box = BULK_BOX_NM
        tables, left_out = {}, {}
        for model in self.models:
            run_zs = [z for z in zs if all(model_covers(model, z, e) for e in energies)]
            left_out[model] = [z for z in zs if z not in run_zs]
            tables[model] = self.run_eta_table(run_zs, energies, box, model, "eta(Z)")
        self.write_eta_csv("eta_vs_z.csv", tables)

        fig, axes = plt.subplots(1, 3, figsize=(15, 5.2), sharey=True)
        zf = [0.5 * i for i in range(8, 2 * 95)]
        for ax, e in zip(axes, energies):
            for model in self.models:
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
                pts = [m for m in self.measured if m["source"] == src and abs(m["energy_kev"] - e) <= 1.5]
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
        img = self.save(fig, "eta_vs_z.png")

        # numbers: per element with measurements, each model against the measured mean and the fits
        self.rel_meas = {m: {} for m in self.models}
        for z in zs:
            for e in energies:
                st = measured_stats(self.measured, z, e)
                if st is None:
                    continue
                self.meas_scatter[(z, e)] = st[2]
                for model in self.models:
                    if (z, e) in tables[model]:
                        self.rel_meas[model][(z, e)] = (tables[model][(z, e)][0] - st[0]) / st[0]
        self.eta_table = tables

        both = " / ".join(MODEL_SHORT[m] for m in self.models)
        md = ["## 1. Backscatter coefficient against atomic number", "",
              f"![eta against Z]({img})", "",
              f"*Figure 1. η(Z) at 10, 20 and 30 keV: simulation with {self.models_text()} "
              f"(error bars one binomial standard error as given by the runner"
              + (f"; the Mott points drawn {MODEL_Z_SHIFT['mott']:g} to the right of their Z so that both "
                 f"can be seen" if "mott" in self.models else "")
              + f") against the fits of Reuter (1972), Heinrich (1981) "
              f"and August & Wernisch (1989) and against measured points (red, open) within ±1.5 keV of "
              f"the panel's energy from Joy's compilation. "
              f"{self.runner.caption(self.n_eta, 'a bulk cube of 100 µm')} for each model; normal incidence, "
              f"Z = {', '.join(str(z) for z in zs)}."
              + "".join(f" Not run with {MODEL_LABEL[m]} (beyond its tables, Z > {MOTT_MAX_Z}): "
                        f"Z = {', '.join(map(str, left_out[m]))}." for m in self.models if left_out[m])
              + "*", "",
              "Relative difference of the simulated η from the mean of the measured points at that "
              "energy (n = number of measured points averaged; their scatter is given as half the range "
              "between the lowest and the highest, relative to the mean), for each model, and from each "
              f"fit ({both}):", "",
              "| element | E0 (keV) | η measured (n) | measured ± half range | "
              + " | ".join(f"η {MODEL_LABEL[m]} | vs measured" for m in self.models)
              + f" | vs Reuter ({both}) | vs Heinrich ({both}) | vs August & Wernisch ({both}) |",
              "|---|---|---|---|" + "---|---|" * len(self.models) + "---|---|---|"]
        for z in zs:
            for e in energies:
                st = measured_stats(self.measured, z, e)
                if st is None and z not in (6, 13, 14, 29, 47, 79):
                    continue
                cells = [self.sym(z), f"{e:g}", f"{st[0]:.3f} ({st[1]})" if st else "–",
                         f"±{100 * st[2]:.1f} %" if st else "–"]
                for model in self.models:
                    v = tables[model].get((z, e))
                    r = self.rel_meas[model].get((z, e))
                    cells += [f"{v[0]:.3f} ± {v[1]:.3f}" if v else "–", fmt_pct(r) if r is not None else "–"]
                for fit in (lambda zz, ee: eta_reuter(zz), lambda zz, ee: eta_heinrich(zz), eta_august):
                    f = fit(z, e)
                    cells.append(" / ".join(fmt_pct((tables[m][(z, e)][0] - f) / f) if (z, e) in tables[m]
                                            else "–" for m in self.models))
                md.append("| " + " | ".join(cells) + " |")
        md.append("")
        # overall against the energy-dependent fit
        for model in self.models:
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
        self.md += md

    # --- the goal's own runs
    def goal_runs(self):
        """η at the goal's elements and energies for each model, with section 1's seed and
        sample but more electrons: at section 1's count two standard errors are as large
        as the 5 % the goal judges."""
        self.goal_table = {}
        self.goal_low_bse = {}  # (model, Z, E0) -> share of the backscattered electrons below 0.1 E0
        rows = []
        for model in self.models:
            zs = [z for z in GOAL_ELEMENTS if all(model_covers(model, z, e) for e in GOAL_ENERGIES_KEV)]
            table = {}
            for s, h in self.runner.run(zs, list(GOAL_ENERGIES_KEV), BULK_BOX_NM, self.n_goal,
                                        histograms=True, elastic=self.elastic(model)):
                z, e = round(s["sample"]["mean_z"]), s["energy_kev"]
                check_summary(s, self.notes, f"goal {self.sym(z)} {e:g} keV {model}")
                table[(z, e)] = (s["backscatter_coefficient"], s["backscatter_coefficient_stderr"])
                if h is not None:
                    self.goal_low_bse[(model, z, e)] = low_energy_share(h["backscattered_energy"], 0.1)
                rows.append([z, self.sym(z), e, f"{table[(z, e)][0]:.5f}", f"{table[(z, e)][1]:.5f}", model,
                             s.get("electrons", self.n_goal)])
            self.goal_table[model] = table
        write_csv(self.fig_dir / "goal.csv",
                  ["z", "element", "energy_kev", "eta", "eta_stderr", "model", "electrons"], rows)

    # --- figure 2: eta against E0
    def eta_vs_e(self):
        plt = self.plt
        zs = [6, 13, 29, 79]
        energies = [1, 1.5, 2, 3, 5, 7.5, 10, 15, 20, 25, 30, 40, 50]
        if self.args.quick:
            energies = [1, 5, 10, 30, 50]
        box = (100000.0, 100000.0, 100000.0)
        tables, run_e = {}, {}
        for model in self.models:
            run_e[model] = [e for e in energies if all(model_covers(model, z, e) for z in zs)]
            tables[model] = self.run_eta_table(zs, run_e[model], box, model, "eta(E0)")
        self.write_eta_csv("eta_vs_e.csv", tables)
        fig, axes = plt.subplots(1, 4, figsize=(17, 5.0))
        ef = [1 + 0.25 * i for i in range(197)]
        for ax, z in zip(axes, zs):
            for model in self.models:
                es = run_e[model]
                ax.errorbar(es, [tables[model][(z, e)][0] for e in es],
                            yerr=[tables[model][(z, e)][1] for e in es], ms=5, capsize=2, zorder=5,
                            ls="-", lw=1, label=f"varnisk-sim, {MODEL_LABEL[model]}", **MODEL_STYLE[model])
            ax.plot(ef, [eta_august(z, e) for e in ef], "-.", color="tab:green", lw=1,
                    label="August & Wernisch (1989)")
            ax.axhline(eta_reuter(z), color="tab:cyan", lw=1, label="Reuter (1972)")
            ax.axhline(eta_heinrich(z), color="tab:orange", ls="--", lw=1, label="Heinrich (1981)")
            for src, mk in SOURCE_MARKER.items():
                pts = [m for m in self.measured if m["source"] == src and m["z"] == z]
                if pts:
                    ax.plot([m["energy_kev"] for m in pts], [m["eta"] for m in pts], mk, mfc="none", ms=7,
                            color="tab:red", label=SOURCE_LABEL[src])
            ax.set_title(f"{self.sym(z)} (Z = {z})")
            ax.set_xlabel("beam energy E0 (keV)")
            ax.set_xscale("log")
            ax.set_xticks([1, 2, 5, 10, 20, 50])
            ax.set_xticklabels(["1", "2", "5", "10", "20", "50"])
            ax.grid(alpha=0.3)
            ax.legend(fontsize=6)
        axes[0].set_ylabel("backscatter coefficient η")
        fig.tight_layout()
        img = self.save(fig, "eta_vs_e.png")

        cut = [f"{MODEL_LABEL[m]} up to {max(run_e[m]):g} keV (its tables end at {MOTT_MAX_KEV:g} keV)"
               for m in self.models if run_e[m] != energies]
        md = ["## 2. Backscatter coefficient against beam energy", "",
              f"![eta against E0]({img})", "",
              f"*Figure 2. η(E0) for C, Al, Cu and Au from 1 to 50 keV: simulation with "
              f"{self.models_text()}"
              + (f", {'; '.join(cut)}" if cut else "")
              + f", against the fits (Reuter and Heinrich do not depend on E0) and against the measured sets "
              f"of Joy's compilation. {self.runner.caption(self.n_eta, 'a bulk cube of 100 µm')} for each "
              f"model; E0 = {', '.join(f'{e:g}' for e in energies)} keV. The Hunger–Küchler form behind "
              f"August & Wernisch was fitted to 4–40 keV data. No further measured η (for instance at low "
              f"energy under ultra-high vacuum) could be read as numbers for this report; see "
              f"reference/README.md.*", "",
              "| element | model | η sim. at lowest E0 | η sim. at highest E0 | change 10 keV → highest, sim. | "
              "same, August & Wernisch |",
              "|---|---|---|---|---|---|"]
        for z in zs:
            for model in self.models:
                t, es = tables[model], run_e[model]
                lo, hi = es[0], es[-1]
                ch_sim = t[(z, hi)][0] - t[(z, 10.0)][0] if (z, 10.0) in t else float("nan")
                ch_fit = eta_august(z, hi) - eta_august(z, 10.0)
                md.append(f"| {self.sym(z)} | {MODEL_LABEL[model]} | {t[(z, lo)][0]:.3f} ({lo:g} keV) | "
                          f"{t[(z, hi)][0]:.3f} ({hi:g} keV) | {ch_sim:+.3f} | {ch_fit:+.3f} |")
        md.append("")
        # each measured point against the simulation interpolated (linear in log E0) to its energy
        bands = [("E0 < 10 keV", 0.0, 9.99), ("10–20 keV", 9.99, 20.5), ("E0 > 20.5 keV", 20.5, 60.0)]
        md += ["Each measured point against the simulation interpolated to its energy (linear in log E0), "
               "relative difference averaged over the points in each band (number of points; a model is "
               "compared only within the energies it ran):", "",
               "| element | model | " + " | ".join(b[0] for b in bands) + " |",
               "|---|---|" + "---|" * len(bands)]
        self.eta_e_bands = {m: {} for m in self.models}
        for z in zs:
            for model in self.models:
                cells = []
                for name, lo_e, hi_e in bands:
                    rel = band_differences(self.measured, tables[model], run_e[model], z, lo_e, hi_e)
                    self.eta_e_bands[model][(z, name)] = rel
                    cells.append(f"{fmt_pct(sum(rel) / len(rel))} ({len(rel)})" if rel else "–")
                md.append(f"| {self.sym(z)} | {MODEL_LABEL[model]} | " + " | ".join(cells) + " |")
        md.append("")
        self.eta_e_table, self.eta_e_energies = tables, run_e
        self.md += md

    # --- figure 3: transmission through films
    def transmission(self):
        plt = self.plt
        zs = [13, 29, 79]
        e = 15.0
        fracs = [0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.25]
        if self.args.quick:
            fracs = [0.1, 0.5, 1.0]
        width = 20000.0
        data = {}
        for z in zs:
            r = self.ko(z, e)
            for f in fracs:
                t_nm = round(f * r, 1)
                [(s, _)] = self.runner.run([z], [e], (width, t_nm, width), self.n_film)
                check_summary(s, self.notes, f"film {self.sym(z)} {t_nm:g} nm")
                data.setdefault(z, []).append((t_nm, s["transmission_coefficient"],
                                               s["transmission_coefficient_stderr"],
                                               s["backscatter_coefficient"], s.get("side", 0)))
        write_csv(self.fig_dir / "transmission.csv",
                  ["z", "element", "thickness_nm", "t", "t_stderr", "eta", "side"],
                  [[z, self.sym(z), t, f"{tt:.5f}", f"{ts:.5f}", f"{eta:.5f}", side]
                   for z in zs for t, tt, ts, eta, side in data[z]])
        fig, axes = plt.subplots(1, 2, figsize=(13, 4.8))
        colors = {13: "tab:blue", 29: "tab:orange", 79: "tab:red"}
        for z in zs:
            r = self.ko(z, e)
            th = [d[0] for d in data[z]]
            axes[0].errorbar(th, [d[1] for d in data[z]], yerr=[d[2] for d in data[z]], fmt="o-",
                             color=colors[z], ms=4, capsize=2, label=f"{self.sym(z)}")
            axes[0].axvline(r, color=colors[z], ls=":", lw=1.5)
            axes[0].text(r, 1.02, f"R_KO {self.sym(z)}", color=colors[z], fontsize=7, rotation=90,
                         va="bottom", ha="right")
            axes[1].errorbar([t / r for t in th], [d[1] for d in data[z]], yerr=[d[2] for d in data[z]],
                             fmt="o-", color=colors[z], ms=4, capsize=2, label=f"{self.sym(z)}")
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
        img = self.save(fig, "transmission.png")

        md = ["## 3. Transmission through films", "",
              f"![transmission]({img})", "",
              f"*Figure 3 (screened Rutherford only). Transmission coefficient of Al, Cu and Au films at 15 keV against the film "
              f"thickness (size-y), with the Kanaya–Okayama range R_KO marked (dotted). "
              f"{self.runner.caption(self.n_film, 'films 20 µm × 20 µm wide in x and z')}; thicknesses "
              f"{', '.join(f'{f:g}' for f in fracs)} × R_KO.*", "",
              "| film | R_KO at 15 keV (nm) | T at 0.5 R_KO | T at R_KO | thinnest film with T < 0.01, / R_KO | "
              "η of the thinnest film |",
              "|---|---|---|---|---|---|"]
        self.film = {}
        for z in zs:
            r = self.ko(z, e)
            d = data[z]
            t_half = next((x[1] for x in d if abs(x[0] / r - 0.5) < 1e-3), float("nan"))
            t_one = next((x[1] for x in d if abs(x[0] / r - 1.0) < 1e-3), float("nan"))
            zero = next((x[0] / r for x in d if x[1] < 0.01), None)
            self.film[z] = (r, t_half, t_one, zero)
            md.append(f"| {self.sym(z)} | {r:.0f} | {t_half:.3f} | {t_one:.3f} | "
                      f"{'%.2f' % zero if zero is not None else 'none'} | {d[0][3]:.3f} |")
        md.append("")
        self.md += md

    # --- figure 4: maximum-depth distributions
    def depth(self):
        plt = self.plt
        zs, energies = [6, 29, 79], [10.0, 20.0, 30.0]
        rows, curves = [], {}
        for z in zs:
            for e in energies:
                r = self.ko(z, e)
                box = (4 * r, 2 * r, 4 * r)
                [(s, h)] = self.runner.run([z], [e], box, self.n_depth, histograms=True)
                check_summary(s, self.notes, f"depth {self.sym(z)} {e:g} keV")
                beyond = (h.get("outside") or {}).get("max_depth", 0)
                if beyond:
                    self.notes.append(f"depth {self.sym(z)} {e:g} keV: {beyond} maximum depths beyond the box")
                md_h = h["max_depth"]
                edges, counts = md_h["edges"], md_h["counts"]
                n = s["electrons"]
                p50, p90, p95 = (hist_quantile(edges, counts, q) for q in (0.5, 0.9, 0.95))
                deepest = max((edges[i + 1] for i, c in enumerate(counts) if c > 0), default=float("nan"))
                curves[(z, e)] = (edges, counts, n, r)
                rows.append((z, e, r, p50, p90, p95, deepest, s.get("transmitted", 0),
                             s.get("max_depth_p95_nm")))
        write_csv(self.fig_dir / "max_depth.csv",
                  ["z", "element", "energy_kev", "ko_range_nm", "p50_nm", "p90_nm", "p95_nm",
                   "deepest_bin_edge_nm", "transmitted", "runner_p95_nm"],
                  [[z, self.sym(z), e, f"{r:.1f}", f"{a:.1f}", f"{b:.1f}", f"{c:.1f}", f"{d:.1f}", t,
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
                             ls={6: "-", 29: "--", 79: ":"}[z], label=f"{self.sym(z)} {e:g} keV")
            ax.set_xlim(0, 1.6 * max(curves[(z, e)][3] for e in energies) / 1000.0)
            ax.set_title(f"{self.sym(z)}: maximum depth, dotted = R_KO")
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
        img = self.save(fig, "max_depth.png")
        md = ["## 4. Maximum depth against the Kanaya–Okayama range", "",
              f"![maximum depth]({img})", "",
              f"*Figure 4 (screened Rutherford only). Distribution of the greatest depth each electron reached (histogram "
              f"`max_depth` of the histograms file) for C, Cu and Au at 10, 20 and 30 keV, with the "
              f"Kanaya–Okayama range R_KO dotted; right: all nine with the depth divided by R_KO. "
              f"{self.runner.caption(self.n_depth, 'per configuration 4 R_KO wide in x and z and 2 R_KO thick')}.*",
              "", "| element | E0 (keV) | R_KO (nm) | median / R_KO | 90 % / R_KO | 95 % / R_KO | "
              "deepest / R_KO | transmitted |", "|---|---|---|---|---|---|---|---|"]
        for z, e, r, p50, p90, p95, deepest, tr, _ in rows:
            md.append(f"| {self.sym(z)} | {e:g} | {r:.0f} | {p50 / r:.2f} | {p90 / r:.2f} | {p95 / r:.2f} | "
                      f"{deepest / r:.2f} | {tr} |")
        md.append("")
        self.depth_rows = rows
        self.md += md

    # --- figure 5: backscattered energy spectra
    def spectra(self):
        plt = self.plt
        zs, e = [29, 79], 20.0
        box = (100000.0, 100000.0, 100000.0)
        res = self.runner.run(zs, [e], box, self.n_hist, histograms=True)
        fig, ax = plt.subplots(figsize=(7.5, 4.8))
        rows = []
        for (s, h), z, col in zip(res, zs, ["tab:orange", "tab:red"]):
            check_summary(s, self.notes, f"spectrum {self.sym(z)}")
            hh = h["backscattered_energy"]
            edges, counts = hh["edges"], hh["counts"]
            n = s["electrons"]
            x = [0.5 * (edges[i] + edges[i + 1]) for i in range(len(counts))]
            y = [c / n / (edges[i + 1] - edges[i]) for i, c in enumerate(counts)]
            ax.step(x, y, where="mid", color=col,
                    label=f"{self.sym(z)}, η = {s['backscatter_coefficient']:.3f}")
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
        img = self.save(fig, "bse_spectra.png")
        md = ["## 5. Energy spectra of backscattered electrons", "",
              f"![BSE spectra]({img})", "",
              f"*Figure 5 (screened Rutherford only). Energy distribution of the backscattered electrons of bulk Cu and Au at 20 keV "
              f"(histogram `backscattered_energy`, 100 bins of E/E0); the area under each curve is η. "
              f"{self.runner.caption(self.n_hist, 'a bulk cube of 100 µm')}.*", "",
              "| element | η | mean E/E0 | median E/E0 | most probable E/E0 (bin centre) |",
              "|---|---|---|---|---|"]
        for z, eta, mean, peak, med, runner_mean in rows:
            md.append(f"| {self.sym(z)} | {eta:.3f} | {mean:.3f} | {med:.3f} | {peak:.3f} |")
            if runner_mean is not None and abs(runner_mean / 20.0 - mean) > 0.01:
                self.notes.append(f"spectrum {self.sym(z)}: mean E/E0 from the histogram {mean:.3f}, "
                                  f"from the summary {runner_mean / 20.0:.3f}")
        md += ["", "No measured spectrum was found to type in (see reference/README.md), so this figure "
               "is not compared with data; it shows the shape the model gives: the heavier element "
               "backscatters more electrons and with less energy lost." if rows[1][3] > rows[0][3]
               and rows[1][1] > rows[0][1] else "No measured spectrum was found to type in (see "
               "reference/README.md), so this figure is not compared with data.", ""]
        self.spec_rows = rows
        self.md += md

    # --- figure 6: interaction volume of iron
    def deposit_map(self):
        plt = self.plt
        from matplotlib.colors import LogNorm
        z, e = 26, 20.0
        r = self.ko(z, e)
        box = (2.5 * r, 1.5 * r, 2.5 * r)
        [(s, h)] = self.runner.run([z], [e], box, self.n_hist, histograms=True)
        check_summary(s, self.notes, "deposit map Fe")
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
        import math as _m
        th = [_m.pi * i / 100 for i in range(101)]
        ax.plot([r / 1000 * _m.cos(t) for t in th], [r / 1000 * _m.sin(t) for t in th], "w--", lw=1,
                label=f"Kanaya–Okayama range {r:.0f} nm")
        ax.set_xlim(xe[0] / 1000, xe[-1] / 1000)
        ax.set_ylim(de[-1] / 1000, de[0] / 1000)
        ax.set_xlabel("x (µm), beam at x = 0")
        ax.set_ylabel("depth below the surface (µm)")
        ax.legend(loc="lower right", fontsize=8, facecolor="0.25", labelcolor="white")
        cb = fig.colorbar(im, ax=ax)
        cb.set_label("deposited energy, keV per electron per µm² (summed over z)")
        fig.tight_layout()
        img = self.save(fig, "interaction_volume_fe.png")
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
            self.notes += [] if abs(bal["deposited_kev"] - total) <= 1e-6 * bal["beam_kev"] + 1e-9 else [
                f"deposit map Fe: the map holds {total:.1f} keV, the energy balance says "
                f"{bal['deposited_kev']:.1f} keV deposited"]
        out_of_map = (h.get("outside") or {}).get("deposit_kev", 0.0)
        self.map_numbers = (r, d90, frac, s["backscatter_coefficient"])
        self.md += ["## 6. Interaction volume of iron at 20 keV", "",
                    f"![interaction volume]({img})", "",
                    f"*Figure 6 (screened Rutherford only). Energy deposited in bulk Fe at 20 keV (histogram `deposit_map`), depth "
                    f"against x, summed over z, logarithmic colour scale over four decades (black: less, "
                    f"or nothing); the dashed half circle has the Kanaya–Okayama radius. "
                    f"{self.runner.caption(self.n_hist, f'{box[0]:.0f} × {box[1]:.0f} × {box[2]:.0f} nm (x × depth × z)')}.*",
                    "",
                    f"The map holds {100 * frac:.1f} % of the beam energy"
                    + (f"; the backscattered electrons carry away "
                       f"{100 * s['backscattered_energy_fraction']:.1f} % (sum "
                       f"{100 * (frac + s['backscattered_energy_fraction']):.1f} %)"
                       if s.get("backscattered_energy_fraction") is not None else "")
                    + (f"; {out_of_map:.1f} keV fell outside the map" if out_of_map else "")
                    + f"; η = {s['backscatter_coefficient']:.3f}. 90 % of the mapped energy lies above "
                    f"{d90:.0f} nm, {d90 / r:.2f} R_KO.", ""]

    # --- figures 7 and 8: tilted beams, films on substrates
    def tilt(self):
        import validation_layers
        validation_layers.tilt_section(self)

    def films(self):
        import validation_layers
        validation_layers.film_section(self)

    # --- assemble
    def write(self, t_start):
        a = self.args
        summary = self.key_numbers()
        head = ["# Validation of the electron simulation", "",
                "This page is generated by `tools/validation_report.py`; regenerate it, with its figures, by",
                "", "    bash scripts/validation.sh        # or: python3 tools/validation_report.py", "",
                f"Generated {datetime.date.today().isoformat()} with the engine of `varnisk-sim` (through its "
                f"Python module) on {a.threads} threads in {time.time() - t_start:.0f} s ({self.runner.calls} runs, "
                f"{self.runner.seconds:.0f} s in the engine){' — QUICK SMOKE RUN, too few electrons for conclusions' if a.quick else ''}. "
                "Every number below comes from that run; the reference values and their sources are in "
                "[reference/](reference/README.md). Simulated η and T carry one binomial standard error "
                "√(p(1 − p)/N). " + self.model_text(), "", "## Summary", ""] + summary + [""]
        if self.notes:
            head += ["Runs that need attention:", ""] + [f"- {n}" for n in self.notes] + [""]
        refs = ["## References", "",
                "- W. Reuter, in Proc. 6th Int. Conf. on X-ray Optics and Microanalysis, ed. G. Shinoda, "
                "K. Kohra, T. Ichinokawa (Univ. of Tokyo Press, 1972) p. 121.",
                "- K. F. J. Heinrich, Electron Beam X-Ray Microanalysis (Van Nostrand Reinhold, New York, 1981).",
                "- H.-J. August and J. Wernisch, phys. stat. sol. (a) 114, 629 (1989); "
                "H.-J. Hunger and L. Küchler, phys. stat. sol. (a) 56, K45 (1979).",
                "- K. Kanaya and S. Okayama, J. Phys. D: Appl. Phys. 5, 43 (1972).",
                "- D. C. Joy, A Database of Electron–Solid Interactions, rev. 01-01 (2001); "
                "D. C. Joy, Scanning 17, 270 (1995). Measured sets from it: H. E. Bishop (PhD thesis, "
                "Cambridge); K. F. J. Heinrich, Proc. 4th ICXOM (Hermann, Paris, 1966) p. 159; "
                "H.-J. Hunger and L. Küchler (1979); L. Reimer and C. Tollkamp, Scanning 3, 35 (1980); "
                "G. Neubert and S. Rogaschewski, phys. stat. sol. (a) 59, 35 (1980).",
                "- D. C. Joy and S. Luo, Scanning 11, 176 (1989) (the modified Bethe law).",
                "- F. Arnal, P. Verdier and P.-D. Vincensini, C. R. Acad. Sci. Paris 268, 1526 (1969) "
                "(η against tilt).",
                "- Z. Czyzewski, D. O'Neill MacCallum, A. Romig and D. C. Joy, J. Appl. Phys. 68, 3066 (1990) "
                "(the Mott cross sections).", ""]
        text = "\n".join(head + self.md + refs)
        path = self.out / "validation.md"
        path.write_text(text, encoding="utf-8")
        return path

    # --- the summary's comparison with measurement
    def goal_lines(self):
        """The accuracy goal for each model, computed from its own runs."""
        out = ["- **The goal:** η within 5 % of the mean measured η for C, Al, Si, Cu and Au at 10, 20 "
               "and 30 keV, and gold's η rising (or flat) from 10 to 30 keV as the measurements rise "
               "(flat: the simulated change is not below zero by more than two standard errors). "
               f"Judged on runs of its own, {self.n_goal} electrons per point and model (section 1 runs "
               f"{self.n_eta}), with section 1's seed {self.args.seed} and sample (a bulk cube of 100 µm). "
               "Per element and energy, each model's difference from the measured mean:", "",
               "  | element | E0 (keV) | η measured (n, ± half range) | "
               + " | ".join(f"{MODEL_LABEL[m]}" for m in self.models) + " |",
               "  |---|---|---|" + "---|" * len(self.models)]
        results = {m: goal_result(self.goal_table[m], self.measured) for m in self.models}
        first = results[self.models[0]]["points"]
        for i, p in enumerate(first):
            meas = f"{p['mean']:.3f} ({p['n']}, ±{100 * p['spread']:.1f} %)" if p["mean"] is not None else "–"
            cells = []
            for m in self.models:
                q = results[m]["points"][i]
                cells.append("–" if q["rel"] is None else
                             f"{fmt_pct(q['rel'])} ± {100 * q['rel_2se']:.1f} %" + ("" if q["ok"] else " ✗"))
            out.append(f"  | {self.sym(p['z'])} | {p['e']:g} | {meas} | " + " | ".join(cells) + " |")
        out += ["", "  (± after each difference: two standard errors of the simulation, relative to the "
                "measured mean; ✗: outside 5 %.)", ""]
        for m in self.models:
            r = results[m]
            ok = sum(1 for p in r["points"] if p["ok"])
            g = r["gold"]
            gold_txt = ("gold's simulated η " + (f"changes by {g['sim']:+.3f} ± {2 * g['sim_se']:.3f} (2σ) "
                        f"from {g['lo']:g} to {g['hi']:g} keV" if g["sim"] is not None else "was not run")
                        + (f", the measured means by {g['measured']:+.3f}" if g["measured"] is not None else "")
                        + (" — rising or flat" if g["ok"] else " — falling"))
            out.append(f"- **{capital(MODEL_LABEL[m])}: goal {'met' if r['met'] else 'not met'}.** "
                       f"{ok} of {len(r['points'])} points within 5 %; {gold_txt}.")
            if m == "mott" and not r["met"]:
                out += [f"  - {self.sym(p['z'])} at {p['e']:g} keV, "
                        + (f"{100 * p['rel']:+.2f} %" if p["rel"] is not None else "–") + ": "
                        + why_missed(p) + self.cutoff_text(m, p) + self.other_model_text(p) + "."
                        for p in r["failing"]]
        self.goal = results
        return out + self.shared_miss_lines(results)

    def other_model_text(self, p):
        """Whether screened Rutherford gives the same η at a point Mott misses: then the
        elastic cross section is not what sets the difference."""
        other = self.goal_table.get("rutherford", {}).get((p["z"], p["e"]))
        if other is None or p["eta"] is None:
            return ""
        d, s2 = p["eta"] - other[0], 2 * math.hypot(p["se"], other[1])
        return (f"; screened Rutherford gives {other[0]:.3f}, Mott {p['eta']:.3f}: "
                + (f"the same within two standard errors of the difference (±{s2:.3f}), so the elastic "
                   f"cross section does not set this point" if abs(d) <= s2 else
                   f"{d:+.3f} apart (two standard errors ±{s2:.3f})"))

    def shared_miss_lines(self, results):
        """The points both models miss, and the bands of η(E0) where both read more than 5 %
        off, the two nearer to each other than to the measurements: what the two models share
        (the energy loss law, the 0.5 keV cut-off) or the measurements set those, not the
        elastic cross section."""
        if len(self.models) < 2:
            return []
        a, b = (results[m]["points"] for m in self.models)
        both = [(p, q) for p, q in zip(a, b) if not p["ok"] and not q["ok"] and p["rel"] is not None
                and q["rel"] is not None and closer_to_each_other(p["rel"], q["rel"])]
        bands = []
        if hasattr(self, "eta_e_bands"):
            for (z, name), rel in self.eta_e_bands[self.models[0]].items():
                other = self.eta_e_bands[self.models[1]].get((z, name))
                if rel and other:
                    ra, rb = sum(rel) / len(rel), sum(other) / len(other)
                    if abs(ra) > GOAL_TOLERANCE and abs(rb) > GOAL_TOLERANCE and closer_to_each_other(ra, rb):
                        bands.append(f"{self.sym(z)} {name} ({fmt_pct(ra)} / {fmt_pct(rb)})")
        if not both and not bands:
            return []
        short = " / ".join(MODEL_SHORT[m] for m in self.models)
        return ["- **Missed by both models alike** (" + short + "): "
                + "; ".join(f"{self.sym(p['z'])} at {p['e']:g} keV ({fmt_pct(p['rel'])} / {fmt_pct(q['rel'])})"
                            for p, q in both)
                + (("; " if both else "") + "in η(E0) against all measured points, " + ", ".join(bands)
                   if bands else "")
                + ". There the two elastic cross sections agree with each other better than with the "
                "measurements: what they share sets the difference — the continuous energy loss of Joy and "
                "Luo, the 0.5 keV cut-off (the slow backscattered electrons above are the scale of what it "
                "can remove) — or the measurements themselves, whose scatter is given with each point."]

    def cutoff_text(self, model, p):
        """How many backscattered electrons come back slowly, a scale for what the
        0.5 keV cut-off can remove."""
        share = self.goal_low_bse.get((model, p["z"], p["e"]))
        if share is None:
            return ""
        if p["rel"] > 0:
            return "; the cut-off at 0.5 keV can only lower η, and this point reads high"
        return (f"; {100 * share:.1f} % of its backscattered electrons leave below 0.1 E0, so the cut-off at "
                f"0.5 keV ({0.5 / p['e']:.3f} E0) removes electrons of that order, not the "
                f"{100 * abs(p['rel']):.0f} %" if abs(p["rel"]) > 2 * share else
                f"; {100 * share:.1f} % of its backscattered electrons leave below 0.1 E0: the cut-off at 0.5 keV "
                f"may account for part of it")

    def agreement_lines(self, model):
        """Per element, the mean difference at 10-30 keV against a tolerance that allows for
        the simulation's and the measurements' own uncertainty."""
        rel = self.rel_meas[model]
        if not rel:
            return []
        by_el = {}
        for (z, e), r in sorted(rel.items()):
            by_el.setdefault(z, []).append((e, r))
        out = [f"- **{capital(MODEL_LABEL[model])} against measurements** at 10, 20 and 30 keV, from section 1's "
               f"runs of {self.n_eta} electrons per point. An element *agrees* when the mean difference is within the larger of 5 %, two standard errors of the simulation "
               "and the scatter of the measurements themselves (half their range):"]
        verdict, mean_by = {}, {}
        for z, lst in sorted(by_el.items()):
            mean = sum(r for _, r in lst) / len(lst)
            t = self.eta_table[model]
            se = max(t[(z, e)][1] / t[(z, e)][0] for e, _ in lst)
            sc = max(self.meas_scatter.get((z, e), 0.0) for e, _ in lst)
            tol = max(0.05, 2 * se, sc)
            word = "agrees" if abs(mean) <= tol else "reads high" if mean > 0 else "reads low"
            verdict[z], mean_by[z] = word, mean
            out.append(f"  - {self.sym(z)}: mean {fmt_pct(mean)} — **{word}** (tolerance ±{100 * tol:.1f} %: "
                       f"simulation ±{100 * 2 * se:.1f} % at 2σ, measurements ±{100 * sc:.1f} %).")
        heavy = [r for (z, e), r in rel.items() if z >= 70]
        if model == "rutherford" and heavy and all(verdict[z] == "reads high" for z in verdict if z >= 70):
            line = (f"- Heavy elements read high with screened Rutherford: gold by "
                    f"{fmt_pct(sum(heavy) / len(heavy))} on average at 10–30 keV, the known weakness of that "
                    f"cross section, which overestimates large-angle elastic scattering by heavy atoms")
            mott = [r for (z, e), r in self.rel_meas.get("mott", {}).items() if z >= 70]
            out.append(line + (f"; Mott reads {fmt_pct(sum(mott) / len(mott))}." if mott else "."))
        return out

    def gold_energy_lines(self):
        """Gold's η against E0 for each model, against the fit and the measured trend."""
        pts = [(math.log(m["energy_kev"]), m["eta"]) for m in self.measured if m["z"] == 79]
        if len(pts) < 2:
            return []
        mx = sum(p[0] for p in pts) / len(pts)
        my = sum(p[1] for p in pts) / len(pts)
        slope = sum((x - mx) * (y - my) for x, y in pts) / sum((x - mx) ** 2 for x, _ in pts)
        out = []
        for model in self.models:
            t, es = self.eta_e_table[model], self.eta_e_energies[model]
            if 5.0 not in es or (79, 5.0) not in t:
                continue
            hi = es[-1]
            sim_d = t[(79, hi)][0] - t[(79, 5.0)][0]
            fit_d = eta_august(79, hi) - eta_august(79, 5.0)
            low = self.eta_e_bands[model].get((79, "E0 < 10 keV")) or [0.0]
            high = self.eta_e_bands[model].get((79, "E0 > 20.5 keV")) or [0.0]
            out.append(f"- Gold, {MODEL_LABEL[model]}: simulated η changes by {sim_d:+.3f} from 5 to {hi:g} keV, "
                       f"August & Wernisch by {fit_d:+.3f}"
                       + (" (the wrong sign)" if sim_d * fit_d < 0 else " (the same sign)")
                       + f"; the simulated excess over the measured points is {fmt_pct(sum(low) / len(low))} "
                       f"below 10 keV and {fmt_pct(sum(high) / len(high))} above 20.5 keV.")
        out.append(f"- A straight line through the {len(pts)} measured gold points in ln E0 rises by "
                   f"{slope * math.log(10):+.3f} per decade of energy.")
        return out

    def model_text(self):
        both = "mott" in self.models
        return ("The model: single scattering with "
                + ("two elastic cross sections, each run in turn with the same electrons, seed and "
                   "sample: the screened Rutherford cross section (the runner's default) and the Mott cross "
                   "sections tabulated by Czyzewski et al. (`--elastic mott`; the tables end at "
                   f"{MOTT_MAX_KEV:g} keV and Z = {MOTT_MAX_Z}, so points beyond are run with screened "
                   "Rutherford only). Sections 1, 2, 7 and 8 show both; sections 3 to 6 screened "
                   "Rutherford only. " if both else "the screened Rutherford cross section; ")
                + ("Both share " if both else "")
                + "continuous energy loss after the modified Bethe law of Joy and Luo, electrons followed "
                "down to 0.5 keV.")

    def key_numbers(self):
        out = []
        if hasattr(self, "goal_table"):
            out += self.goal_lines()
        if hasattr(self, "eta_table"):
            for model in self.models:
                out += self.agreement_lines(model)
            for model in self.models:
                parts = []
                for e in (10.0, 20.0, 30.0):
                    hv = [(v[0] - eta_august(z, e)) / eta_august(z, e)
                          for (z, ee), v in self.eta_table[model].items() if ee == e and z >= 70]
                    if hv:
                        parts.append(f"{fmt_pct(min(hv))} to {fmt_pct(max(hv))} at {e:g} keV")
                if parts:
                    out.append(f"- {capital(MODEL_LABEL[model])} against August & Wernisch, Z ≥ 70: "
                               + ", ".join(parts) + ".")
        if hasattr(self, "eta_e_table"):
            for model in self.models:
                t, es = self.eta_e_table[model], self.eta_e_energies[model]
                out.append(f"- η(E0), {MODEL_LABEL[model]}: " + "; ".join(
                    f"{self.sym(z)} {t[(z, es[0])][0]:.3f} at {es[0]:g} keV → {t[(z, es[-1])][0]:.3f} at "
                    f"{es[-1]:g} keV" for z in (6, 13, 29, 79) if (z, es[0]) in t) + ".")
            for model in self.models:
                parts = []
                for z in (6, 13, 29, 79):
                    cells = [(name, rel) for (zz, name), rel in self.eta_e_bands[model].items() if zz == z and rel]
                    if cells:
                        parts.append(f"{self.sym(z)} " + ", ".join(
                            f"{fmt_pct(sum(r) / len(r))} ({name})" for name, r in cells))
                if parts:
                    out.append(f"- η(E0) against all measured points of the four elements, {MODEL_LABEL[model]}: "
                               + "; ".join(parts) + ".")
            out += self.gold_energy_lines()
        if hasattr(self, "film"):
            out.append("- Films at 15 keV: transmission falls below 1 % at " + ", ".join(
                f"{self.sym(z)} {'%.2f' % v[3] if v[3] is not None else '>1.25'} R_KO"
                for z, v in self.film.items()) + "; T at 0.5 R_KO: " + ", ".join(
                f"{self.sym(z)} {v[1]:.2f}" for z, v in self.film.items()) + ".")
        if hasattr(self, "depth_rows"):
            parts = []
            for z in sorted({row[0] for row in self.depth_rows}):
                rr = [(p95 / r, deepest / r) for zz, e, r, _, _, p95, deepest, _, _ in self.depth_rows if zz == z]
                parts.append(f"{self.sym(z)} {min(x[0] for x in rr):.2f}–{max(x[0] for x in rr):.2f} "
                             f"(deepest {min(x[1] for x in rr):.2f}–{max(x[1] for x in rr):.2f})")
            deeper = sum(1 for row in self.depth_rows if row[6] > row[2] * 1.0001)
            out.append("- Maximum depth at 10–30 keV, 95 % point in units of the Kanaya–Okayama range R_KO: "
                       + ", ".join(parts) + ". "
                       + ("No electron went deeper than R_KO."
                          if deeper == 0 else f"In {deeper} of {len(self.depth_rows)} configurations some "
                          f"electrons went deeper than R_KO."))
        if hasattr(self, "spec_rows"):
            out.append("- BSE spectra at 20 keV: mean E/E0 " + ", ".join(
                f"{self.sym(z)} {m:.3f}" for z, _, m, _, _, _ in self.spec_rows) + "; most probable E/E0 "
                + ", ".join(f"{self.sym(z)} {p:.2f}" for z, _, _, p, _, _ in self.spec_rows) + ".")
        if hasattr(self, "map_numbers"):
            r, d90, frac, _ = self.map_numbers
            out.append(f"- Fe at 20 keV: 90 % of the deposited energy above {d90 / r:.2f} R_KO "
                       f"(R_KO = {r:.0f} nm); {100 * frac:.1f} % of the beam energy deposited.")
        if hasattr(self, "tilt_rows"):
            both = " / ".join(MODEL_SHORT[m] for m in self.models)
            out.append(f"- η against tilt at 20 keV, η({self.tilt_max:g}°)/η(0) simulated ({both}) against the "
                       f"Arnal et al. fit: " + ", ".join(
                           f"{self.sym(z)} " + " / ".join(f"{rs[m]:.2f}" for m in self.models) + f" vs {rf:.2f}"
                           for z, rs, rf in self.tilt_rows) + " (no measured tilt data found).")
        if hasattr(self, "film_rows"):
            for model in self.models:
                out.append(f"- Films on substrates, {MODEL_LABEL[model]}, thickness for half the change between "
                           "the bulk limits: " + "; ".join(
                               f"{self.sym(f)} on {self.sym(sb)} {e:g} keV "
                               + (f"{h:.0f} nm ({h / r:.3f} R_KO)" if h is not None else "not reached")
                               for m, f, sb, e, _, _, h, _, _, r in self.film_rows if m == model)
                           + " (no measured film data found).")
        return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", default=str(REPO), help="folder holding ini/ (default: the repository)")
    ap.add_argument("--out", default=None,
                    help="folder for validation.md and validation/ (default docs/, "
                         "build/validation-quick with --quick)")
    ap.add_argument("--quick", action="store_true", help="smoke run: few electrons, few points")
    ap.add_argument("--threads", type=int, default=2, help="runner threads (default 2)")
    ap.add_argument("--seed", type=int, default=1, help="runner seed for every run (default 1)")
    ap.add_argument("--max-steps", type=int, default=20000, help="runner step limit (default 20000)")
    ap.add_argument("--electrons-eta", type=int, default=10000)
    ap.add_argument("--electrons-film", type=int, default=3000)
    ap.add_argument("--electrons-depth", type=int, default=5000)
    ap.add_argument("--electrons-hist", type=int, default=20000)
    ap.add_argument("--electrons-tilt", type=int, default=10000)
    ap.add_argument("--electrons-layers", type=int, default=5000)
    ap.add_argument("--electrons-goal", type=int, default=100000,
                    help="electrons per point of the goal's own runs (default 100000)")
    ap.add_argument("--only", default="eta_z,goal,eta_e,film,depth,spectra,map,tilt,layers",
                    help="comma-separated subset of eta_z,goal,eta_e,film,depth,spectra,map,tilt,layers")
    args = ap.parse_args()
    if args.out is None:
        args.out = str(REPO / ("build/validation-quick" if args.quick else "docs"))
    plt = ensure_matplotlib()
    t0 = time.time()
    rep = Report(args, plt)
    steps = [("eta_z", rep.eta_vs_z), ("goal", rep.goal_runs), ("eta_e", rep.eta_vs_e), ("film", rep.transmission),
             ("depth", rep.depth), ("spectra", rep.spectra), ("map", rep.deposit_map), ("tilt", rep.tilt),
             ("layers", rep.films)]
    wanted = set(args.only.split(","))
    for name, fn in steps:
        if name not in wanted:
            continue
        t1 = time.time()
        fn()
        print(f"{name}: {time.time() - t1:.1f} s", file=sys.stderr)
    path = rep.write(t0)
    print(f"wrote {path} and {rep.fig_dir}/ in {time.time() - t0:.0f} s", file=sys.stderr)


if __name__ == "__main__":
    main()
