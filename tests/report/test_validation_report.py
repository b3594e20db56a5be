#!/usr/bin/env python3
"""Checks of the validation report (report/): the published formulas as typed, the
measured reference table, the histogram quantiles, and (when the Python
module is built in build/python) one quick figure from the real engine. Runs
in a few seconds:

    python3 tests/report/test_validation_report.py [path/to/build/python]
"""
import ast
import csv
import math
import os
import re
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
MODULE = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else REPO / "build" / "python"
HAS_MODULE = (MODULE / "varnisk" / "__init__.py").is_file()

sys.dont_write_bytecode = True  # no __pycache__ left in report/
sys.path.insert(0, str(REPO / "report"))
from validation import common, films, formulas  # noqa: E402
from validation import goal as vg  # noqa: E402

FAKE_MODULE = Path(__file__).resolve().parent / "fake_module"


class Formulas(unittest.TestCase):
    def test_kanaya_okayama_against_published_example(self):
        # eXSpy's electron_range docstring: Cu at 30 keV, rho 8.92 g/cm3 -> 2.8766744984 um.
        self.assertAlmostEqual(formulas.ko_range_nm(29, 63.546, 8.92, 30.0), 2876.674, delta=0.5)

    def test_kanaya_okayama_scales_as_e_to_1_67(self):
        r10, r20 = formulas.ko_range_nm(26, 55.845, 7.874, 10.0), formulas.ko_range_nm(26, 55.845, 7.874, 20.0)
        self.assertAlmostEqual(r20 / r10, 2 ** 1.67, places=9)

    def test_reuter_polynomial(self):
        # -0.0254 + 0.016 Z - 1.86e-4 Z^2 + 8.3e-7 Z^3, by hand at Z = 29.
        self.assertAlmostEqual(formulas.eta_reuter(29), -0.0254 + 0.464 - 0.156426 + 0.02024287, places=9)

    def test_heinrich_is_one_half_at_z_80_and_symmetric_in_sign(self):
        self.assertEqual(formulas.eta_heinrich(80), 0.5)
        self.assertAlmostEqual(formulas.eta_heinrich(70) - 0.5, -(formulas.eta_heinrich(90) - 0.5), places=12)
        self.assertAlmostEqual(formulas.eta_heinrich(29), 0.5 - 0.228e-4 * 51 * 51 ** 1.3, places=12)

    def test_august_wernisch_reduces_to_hunger_kuechler_times_its_z_factor(self):
        z, e = 79, 20.0
        lz = math.log(z)
        hk = (0.1904 - 0.2236 * lz + 0.1292 * lz ** 2 - 0.01491 * lz ** 3) * e ** (0.1382 - 0.9211 / math.sqrt(z))
        self.assertAlmostEqual(formulas.eta_august(z, e), hk * (0.9987 + 2.167e-4 * z), places=12)
        # Heavy elements backscatter more at higher energy, light ones less.
        self.assertGreater(formulas.eta_august(79, 30.0), formulas.eta_august(79, 10.0))
        self.assertLess(formulas.eta_august(6, 30.0), formulas.eta_august(6, 10.0))

    def test_arnal_tilt_fit_against_hand_values(self):
        # (1 + cos theta)^(-9/sqrt(Z)), worked out with bc to 12 digits.
        cases = [(79, 0, 0.495659363282), (79, 60, 0.663275062915),
                 (6, 0, 0.078333074048), (6, 60, 0.225423610156)]
        for z, tilt, want in cases:
            with self.subTest(z=z, tilt=tilt):
                self.assertAlmostEqual(formulas.eta_arnal(z, tilt), want, places=10)
        # At grazing incidence every electron comes back, whatever the element.
        for z in (6, 29, 79):
            self.assertAlmostEqual(formulas.eta_arnal(z, 90), 1.0, places=12)


class Crossing(unittest.TestCase):
    def test_crossing_thickness_interpolates_in_log_thickness(self):
        cases = [  # points, level, expected thickness (None: never reached)
            ([(10, 0.0), (1000, 1.0)], 0.5, 100.0),           # halfway in log between 10 and 1000
            ([(1, 0.0), (10, 0.2), (100, 0.8)], 0.5, 10 ** 1.5),
            ([(1, 1.0), (10, 0.6), (100, 0.1)], 0.5, 10 ** 1.2),  # falling values
            ([(1, 0.0), (10, 0.5), (100, 1.0)], 0.5, 10.0),   # exactly on a point
            ([(1, 0.0), (10, 0.3), (100, 0.4)], 0.5, None),   # never gets there
            ([(1, 0.0), (10, 0.7), (100, 0.4), (1000, 0.9)], 0.5, 10 ** (0.5 / 0.7)),  # the first crossing
        ]
        for points, level, want in cases:
            with self.subTest(points=points, level=level):
                got = films.crossing_thickness(points, level)
                if want is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got, want, places=9)

    def test_outside_limits_uses_the_error_of_the_difference(self):
        gold, carbon = (0.55, 0.0035), (0.06, 0.002)
        cases = [  # eta, its standard error, outside?
            (0.575, 0.007, True),    # 0.025 above gold, 2 sigma of the difference is 0.0157
            (0.565, 0.007, False),   # 0.015 above: beyond the point's own 2 sigma, not the difference's
            (0.040, 0.003, True),    # below carbon by more than 2 x 0.0036
            (0.055, 0.003, False),
            (0.300, 0.007, False),
        ]
        for eta, se, want in cases:
            for limits in ([gold, carbon], [carbon, gold]):
                with self.subTest(eta=eta, limits=limits):
                    self.assertEqual(films.outside_limits(eta, se, limits), want)


class ReferenceTable(unittest.TestCase):
    def test_every_row_has_a_known_source_and_a_plausible_value(self):
        rows = common.read_measured(REPO / "docs" / "reference" / "backscatter_measured.csv")
        self.assertEqual(len(rows), 85)
        table = common.read_elements(REPO)
        for r in rows:
            self.assertIn(r["source"], common.SOURCE_LABEL, r)
            self.assertEqual(table[r["z"]][0], r["element"], r)
            self.assertTrue(0.0 < r["eta"] < 1.0, r)
            self.assertTrue(0.5 < r["energy_kev"] <= 60.0, r)

    def test_measured_values_lie_near_the_fits(self):
        # A transcription slip (a digit lost or swapped) would stand far off every fit.
        for r in common.read_measured(REPO / "docs" / "reference" / "backscatter_measured.csv"):
            if r["energy_kev"] < 3.0:
                continue
            fit = formulas.eta_august(r["z"], r["energy_kev"])
            self.assertLess(abs(r["eta"] - fit) / fit, 0.3, r)


def _measured(values):
    """Measured rows from {(Z, E0): [eta, ...]}."""
    return [{"z": z, "energy_kev": e, "eta": v} for (z, e), vals in values.items() for v in vals]


# Two measured points per goal element and energy, 0.01 apart around these means.
GOAL_MEANS = {6: 0.06, 13: 0.16, 14: 0.17, 29: 0.32, 79: 0.50}
GOAL_MEASURED = _measured({(z, e): [m - 0.005, m + 0.005] for z, m in GOAL_MEANS.items()
                           for e in (10.0, 20.0, 30.0)})


def _goal_table(off=None, se=0.001, gold=None):
    """A simulated table at the measured means, times (1 + off[(Z, E0)]); gold's
    three values replaced by `gold` when given; a None offset leaves the point out."""
    off = off or {}
    t = {}
    for z, m in GOAL_MEANS.items():
        for e in (10.0, 20.0, 30.0):
            r = off.get((z, e), 0.0)
            if r is not None:
                t[(z, e)] = (m * (1 + r), se)
    if gold is not None:
        for e, v in zip((10.0, 20.0, 30.0), gold):
            t[(79, e)] = (v, se)
    return t


class Goal(unittest.TestCase):
    def test_measured_stats_takes_the_points_within_the_window(self):
        rows = _measured({(29, 8.4): [0.9], (29, 10.5): [0.30], (29, 11.5): [0.34], (13, 10.0): [0.9]})
        mean, n, spread = vg.measured_stats(rows, 29, 10.0)
        self.assertEqual(n, 2)
        self.assertAlmostEqual(mean, 0.32)
        self.assertAlmostEqual(spread, 0.02 / 0.32)
        self.assertIsNone(vg.measured_stats(rows, 79, 10.0))

    def test_goal_met_or_missed(self):
        cases = [  # name, table, met, the points that miss it, gold rising or flat
            ("on the measurements, gold rising", _goal_table(gold=(0.49, 0.50, 0.51)), True, [], True),
            ("just inside 5 %", _goal_table({(6, 10.0): 0.049, (79, 20.0): -0.049}), True, [], True),
            ("one point 5.1 % high", _goal_table({(14, 30.0): 0.051}), False, [(14, 30.0)], True),
            ("one point 6 % low", _goal_table({(6, 10.0): -0.06}), False, [(6, 10.0)], True),
            ("a point not run", _goal_table({(79, 30.0): None}), False, [(79, 30.0)], False),
            # every point within 5 %, but gold falls by 0.03 with two standard errors 0.0141
            ("gold falling", _goal_table(gold=(0.515, 0.50, 0.485), se=0.005), False, [], False),
            # falls by 0.01, less than two standard errors: flat
            ("gold flat within the noise", _goal_table(gold=(0.505, 0.50, 0.495), se=0.005), True, [], True),
        ]
        for name, table, met, failing, rising in cases:
            with self.subTest(name):
                r = vg.goal_result(table, GOAL_MEASURED)
                self.assertEqual(r["met"], met)
                self.assertEqual([(p["z"], p["e"]) for p in r["failing"]], failing)
                self.assertEqual(r["gold"]["ok"], rising)
                self.assertEqual(len(r["points"]), 15)

    def test_a_missing_measurement_misses_the_goal(self):
        measured = [m for m in GOAL_MEASURED if not (m["z"] == 14 and m["energy_kev"] == 20.0)]
        r = vg.goal_result(_goal_table(), measured)
        self.assertFalse(r["met"])
        [p] = r["failing"]
        self.assertEqual((p["z"], p["e"], vg.why_missed(p)), (14, 20.0, "no measurement"))

    def test_gold_trend_numbers(self):
        g = vg.gold_trend(_goal_table(gold=(0.48, 0.50, 0.53), se=0.003), GOAL_MEASURED)
        self.assertAlmostEqual(g["sim"], 0.05)
        self.assertAlmostEqual(g["sim_se"], math.hypot(0.003, 0.003))
        self.assertAlmostEqual(g["measured"], 0.0)

    def test_models_missing_alike(self):
        cases = [  # the two models' differences from the measurement, alike?
            (-0.116, -0.141, True),   # same side, 2.5 % apart
            (0.063, 0.072, True),
            (0.258, 0.116, False),    # same side, but further apart than Mott is from the data
            (0.05, -0.06, False),     # opposite sides
            (0.0, 0.08, False),
        ]
        for ra, rb, want in cases:
            with self.subTest(ra=ra, rb=rb):
                self.assertEqual(common.closer_to_each_other(ra, rb), want)
                self.assertEqual(common.closer_to_each_other(rb, ra), want)

    def test_why_missed_names_what_covers_the_difference(self):
        base = {"eta": 0.1, "mean": 0.1}
        cases = [  # rel, 2 se, measured scatter, words the reason starts with
            (0.08, 0.09, 0.02, "within the simulation's own"),
            (0.08, 0.03, 0.09, "within the scatter of the measurements"),
            (0.08, 0.06, 0.06, "within the two together"),   # hypot = 0.085
            (0.09, 0.06, 0.06, "beyond the simulation's 2σ"),
        ]
        for rel, s2, sc, words in cases:
            with self.subTest(rel=rel, s2=s2, sc=sc):
                p = dict(base, rel=rel, rel_2se=s2, spread=sc)
                self.assertTrue(vg.why_missed(p).startswith(words), vg.why_missed(p))
                self.assertTrue(vg.why_missed(dict(p, rel=-rel)).startswith(words))


class Histograms(unittest.TestCase):
    def test_quantile_interpolates_inside_the_bin(self):
        edges, counts = [0, 10, 20, 30, 40], [0, 4, 4, 2]
        self.assertAlmostEqual(common.hist_quantile(edges, counts, 0.5), 22.5)
        self.assertAlmostEqual(common.hist_quantile(edges, counts, 0.2), 15.0)
        self.assertEqual(common.hist_quantile(edges, counts, 1.0), 40)
        self.assertTrue(math.isnan(common.hist_quantile(edges, [0, 0, 0, 0], 0.5)))


def report_imports(root):
    """{module: [modules of the report it imports]} for the main script and the
    package validation/ under `root`, from the source, without importing it."""
    files = {"validation_report": root / "validation_report.py"}
    files.update({p.stem: p for p in (root / "validation").glob("*.py") if p.stem != "__init__"})
    graph = {}
    for name, path in files.items():
        found = set()
        for node in ast.walk(ast.parse(path.read_text(encoding="utf-8"))):
            if not isinstance(node, ast.ImportFrom):
                continue
            inside = node.level == 1 or (node.module or "").split(".")[0] == "validation"
            target = (node.module or "").split(".")[-1] if node.module not in (None, "validation") else None
            if inside and target:
                found.add(target)
            elif inside:
                found.update(a.name for a in node.names)
        graph[name] = sorted(found & files.keys())
    return graph


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt, path + [nxt])
                if cycle:
                    return cycle
        state[node] = "done"
        return None

    for start in graph:
        if start not in state:
            cycle = visit(start, [start])
            if cycle:
                return cycle
    return None


class Layout(unittest.TestCase):
    def test_find_cycle(self):
        cases = [  # graph, has a cycle
            ({"a": ["b"], "b": ["c"], "c": []}, False),
            ({"a": ["b", "c"], "b": ["c"], "c": []}, False),   # two paths to one module
            ({"a": ["b"], "b": ["a"]}, True),
            ({"a": ["b"], "b": ["c"], "c": ["a"]}, True),
            ({"a": ["a"]}, True),
        ]
        for graph, cyclic in cases:
            with self.subTest(graph=graph):
                self.assertEqual(find_cycle(graph) is not None, cyclic)

    def test_the_report_imports_run_one_way(self):
        graph = report_imports(REPO / "report")
        # read from the source: the main script reaches every section, the summary the goal's lines
        self.assertIn("films", graph["validation_report"])
        self.assertIn("goal_section", graph["summary"])
        self.assertIsNone(find_cycle(graph), graph)


def _matplotlib_available():
    import subprocess
    for py in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(py) and subprocess.run([py, "-c", "import matplotlib"],
                                                 capture_output=True).returncode == 0:
            return True
    return False


def _run_report(module, only, out):
    """The quick report of `only`, with the varnisk package found in `module`."""
    import subprocess
    return subprocess.run([sys.executable, str(REPO / "report" / "validation_report.py"), "--quick",
                           "--only", only, "--out", str(out)],
                          capture_output=True, text=True, env=dict(os.environ, PYTHONPATH=str(module)))


def _read_csv(path):
    with open(path) as f:
        return list(csv.DictReader(f))


@unittest.skipUnless(_matplotlib_available(), "matplotlib not installed (the script would install it)")
class FakeRunner(unittest.TestCase):
    """The tilt and film sections against a stand-in module whose values come from
    known formulas, Mott's 0.9 times screened Rutherford's (tests/report/fake_module)."""

    def test_summaries_land_in_their_own_rows(self):
        with tempfile.TemporaryDirectory() as tmp:
            p = _run_report(FAKE_MODULE, "tilt,layers", tmp)
            self.assertEqual(p.returncode, 0, p.stderr)
            factor = {"rutherford": 1.0, "mott": 0.9}
            tilt = _read_csv(Path(tmp) / "validation" / "eta_vs_tilt.csv")
            self.assertEqual(sorted((r["model"], r["element"], int(r["tilt_deg"])) for r in tilt),
                             sorted((m, el, t) for m in factor for el in ("C", "Al", "Cu", "Au")
                                    for t in (0, 40, 80)))
            for r in tilt:  # the stand-in's eta is the fit itself, Mott's scaled
                self.assertAlmostEqual(float(r["eta"]), factor[r["model"]] * float(r["eta_arnal_fit"]),
                                       places=4, msg=r)
            films = _read_csv(Path(tmp) / "validation" / "eta_vs_film.csv")
            self.assertEqual(sorted(r["model"] for r in films), ["mott"] * 9 + ["rutherford"] * 9)
            z = {"C": 6, "Si": 14, "Au": 79}
            for r in films:
                t = float(r["thickness_nm"])
                lo, hi = formulas.eta_arnal(z[r["substrate"]], 0), formulas.eta_arnal(z[r["film"]], 0)
                self.assertAlmostEqual(float(r["eta"]),
                                       factor[r["model"]] * (lo + (hi - lo) * (1 - math.exp(-t / 50.0))),
                                       places=4, msg=r)
                self.assertAlmostEqual(float(r["t_free_film"]), math.exp(-t / 100.0), places=4, msg=r)
            md = (Path(tmp) / "validation.md").read_text()
            for name in ("eta_vs_tilt.png", "eta_vs_film.png"):
                self.assertIn(f"validation/{name}", md)
                self.assertEqual((Path(tmp) / "validation" / name).read_bytes()[:4], b"\x89PNG")
            self.assertNotIn("Not drawn", md)


@unittest.skipUnless(HAS_MODULE, f"no Python module in {MODULE}")
class ModelLimits(unittest.TestCase):
    def test_the_report_runs_a_model_exactly_where_the_engine_accepts_it(self):
        # A point the report thinks a model covers but the engine refuses stops the
        # whole report; one it leaves out needlessly hides a result.
        sys.path.insert(0, str(MODULE))
        import varnisk
        cases = [(z, e) for z in (6, 37, 42, 79, 94, 95, 96) for e in (10.0, 20.0, 25.0, 30.0)]
        for model in common.MODELS:
            for z, e in cases:
                try:
                    varnisk.Experiment(material=z, energy_kev=e, elastic=model, data_dir=str(REPO))
                    accepted = True
                except ValueError:
                    accepted = False
                self.assertEqual(common.model_covers(model, z, e), accepted, (model, z, e))


@unittest.skipUnless(HAS_MODULE, f"no Python module in {MODULE}")
@unittest.skipUnless(_matplotlib_available(), "matplotlib not installed (the script would install it)")
class QuickRun(unittest.TestCase):
    def test_eta_figure_and_report_from_the_real_runner(self):
        with tempfile.TemporaryDirectory() as tmp:
            p = _run_report(MODULE, "eta_z,goal", tmp)
            self.assertEqual(p.returncode, 0, p.stderr)
            md = (Path(tmp) / "validation.md").read_text()
            self.assertIn("validation/eta_vs_z.png", md)
            png = Path(tmp) / "validation" / "eta_vs_z.png"
            self.assertEqual(png.read_bytes()[:8], b"\x89PNG\r\n\x1a\n")
            with open(Path(tmp) / "validation" / "eta_vs_z.csv") as f:
                rows = list(csv.DictReader(f))
            models = ("rutherford", "mott", "nist")
            # every model at each energy its tables reach: the NIST tables end at 20 keV
            energies = {"rutherford": (10.0, 20.0, 30.0), "mott": (10.0, 20.0, 30.0), "nist": (10.0, 20.0)}
            self.assertEqual(sorted((r["model"], r["element"], float(r["energy_kev"])) for r in rows),
                             sorted((m, el, e) for m in models for el in ("C", "Al", "Si", "Cu", "Au")
                                    for e in energies[m]))
            for m in models:
                gold = [float(r["eta"]) for r in rows if r["element"] == "Au" and r["model"] == m]
                carbon = [float(r["eta"]) for r in rows if r["element"] == "C" and r["model"] == m]
                self.assertGreater(min(gold), max(carbon), m)
            # the summary's goal is computed for each model run
            for m in models:
                up_to = " up to 20 keV" if m == "nist" else ""
                self.assertRegex(md, rf"\*\*{common.capital(common.MODEL_LABEL[m])}: goal (met|not met){up_to}\.\*\*")
            self.check_goal_uses_its_own_runs(md, tmp, models, energies, rows)

    def check_goal_uses_its_own_runs(self, md, tmp, models, energies, section1):
        """The goal's table shows the goal runs' numbers, which have more electrons than
        section 1's and so a smaller 2σ, not section 1's."""
        goal = _read_csv(Path(tmp) / "validation" / "goal.csv")
        self.assertEqual(sorted((r["model"], int(r["z"]), float(r["energy_kev"])) for r in goal),
                         sorted((m, z, e) for m in models for z in vg.GOAL_ELEMENTS for e in energies[m]))
        measured = common.read_measured(REPO / "docs" / "reference" / "backscatter_measured.csv")
        first = {(r["model"], r["element"], float(r["energy_kev"])): float(r["eta_stderr"]) for r in section1}
        for r in goal:
            z, e, m = int(r["z"]), float(r["energy_kev"]), r["model"]
            self.assertGreater(int(r["electrons"]), 300, r)  # section 1's quick count
            mean = vg.measured_stats(measured, z, e)[0]
            rel, rel_2se = (float(r["eta"]) - mean) / mean, 2 * float(r["eta_stderr"]) / mean
            self.assertLess(float(r["eta_stderr"]), first[(m, r["element"], e)], r)
            row = re.search(rf"^  \| {r['element']} \| {e:g} \| .*$", md, re.M)
            self.assertIsNotNone(row, r)
            cell = row.group(0).split("|")[4 + models.index(m)]
            got = re.match(r"\s*([-+][0-9.]+) % ± ([0-9.]+) %", cell)
            self.assertIsNotNone(got, cell)
            self.assertAlmostEqual(float(got.group(1)), 100 * rel, delta=0.06, msg=r)
            self.assertAlmostEqual(float(got.group(2)), 100 * rel_2se, delta=0.06, msg=r)


@unittest.skipUnless(HAS_MODULE, f"no Python module in {MODULE}")
@unittest.skipUnless(_matplotlib_available(), "matplotlib not installed (the script would install it)")
class QuickTiltAndFilms(unittest.TestCase):
    def test_tilt_and_film_figures_from_the_real_runner(self):
        with tempfile.TemporaryDirectory() as tmp:
            p = _run_report(MODULE, "tilt,layers", tmp)
            self.assertEqual(p.returncode, 0, p.stderr)
            eta = {(r["element"], int(r["tilt_deg"])): float(r["eta"])
                   for r in _read_csv(Path(tmp) / "validation" / "eta_vs_tilt.csv")}
            for t in (0, 40, 80):
                self.assertGreater(eta[("Au", t)], eta[("C", t)])
            # Tilting towards grazing incidence sends far more carbon electrons back.
            self.assertGreater(eta[("C", 80)], 3 * eta[("C", 0)])
            films = {}
            for r in _read_csv(Path(tmp) / "validation" / "eta_vs_film.csv"):
                films.setdefault((r["film"], r["substrate"]), []).append(
                    (float(r["thickness_nm"]), float(r["eta"]), float(r["t_free_film"])))
            au_on_c, c_on_au = sorted(films[("Au", "C")]), sorted(films[("C", "Au")])
            # A thick gold film backscatters like gold, a thick carbon film like carbon.
            self.assertGreater(au_on_c[-1][1], au_on_c[0][1] + 0.2)
            self.assertLess(c_on_au[-1][1], c_on_au[0][1] - 0.2)
            # The thinnest free film lets most electrons through, one range of gold none.
            self.assertGreater(au_on_c[0][2], 0.8)
            self.assertLess(au_on_c[-1][2], 0.05)


if __name__ == "__main__":
    unittest.main()
