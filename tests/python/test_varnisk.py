"""The Python module against the batch runner: the same options give the
same summary and distributions bit for bit, refusals name the argument,
Ctrl-C raises KeyboardInterrupt without a result, sample files round-trip.

Run by ctest with PYTHONPATH at build/python, VARNISK_SIM the runner and
VARNISK_SOURCE_DIR the data's folder."""
import json
import os
import signal
import subprocess
import threading
import time

import numpy as np
import pytest

import varnisk

SIM = os.environ["VARNISK_SIM"]
DATA = os.environ["VARNISK_SOURCE_DIR"]


def runner(args, histograms=None):
    """The runner's summary (and distributions) for `args`; exit status 0 expected."""
    extra = ["--histograms", str(histograms)] if histograms else []
    done = subprocess.run([SIM, "--data", DATA, *args, *extra], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


# (keyword arguments of Experiment, the runner's options for the same experiment)
SAME_AS_RUNNER = [
    (dict(material=79, size_nm=(3000, 2000, 3000), energy_kev=20),
     ["--element", "79", "--size-x", "3000", "--size-y", "2000", "--size-z", "3000", "--energy", "20"]),
    (dict(layers=[("Au", 50), ("c12", 120.5), ("Si", None)], size_nm=(20000, 20000, 20000), energy_kev=15,
          tilt_deg=30, elastic="mott", max_steps=5000),
     ["--layer", "Au:50", "--layer", "c12:120.5", "--layer", "Si", "--size-x", "20000", "--size-y", "20000",
      "--size-z", "20000", "--energy", "15", "--tilt", "30", "--elastic", "mott", "--max-steps", "5000"]),
]


@pytest.mark.parametrize("kwargs,options", SAME_AS_RUNNER)
def test_run_gives_the_runners_numbers_bit_for_bit(kwargs, options, tmp_path):
    histograms = tmp_path / "h.json"
    printed = runner(options + ["--electrons", "2500", "--seed", "7", "--threads", "2"], histograms)
    r = varnisk.run(varnisk.Experiment(**kwargs, data_dir=DATA), electrons=2500, seed=7, threads=2)

    assert r.to_json() + "\n" == printed
    expected = json.loads(printed)
    assert r.to_dict() == expected
    assert (r.eta, r.eta_sigma) == (expected["backscatter_coefficient"], expected["backscatter_coefficient_stderr"])
    assert r.energy_balance == expected["energy_balance"]
    assert r.max_depth_p90_nm == expected["max_depth_p90_nm"]
    assert r.deposited_by_layer_kev == expected["energy_balance"].get("deposited_by_layer_kev")
    assert r.backscattered > 0

    h = json.loads(histograms.read_text())
    assert r.histograms_to_dict() == h
    for name in ("backscattered_energy", "transmitted_energy", "backscattered_angle", "max_depth", "stop_depth",
                 "stop_radius"):
        assert r.histograms[name].counts.dtype == np.uint64
        np.testing.assert_array_equal(r.histograms[name].counts, np.array(h[name]["counts"], dtype=np.uint64))
        np.testing.assert_array_equal(r.histograms[name].edges, h[name]["edges"])
    np.testing.assert_array_equal(r.histograms["deposit_depth"].sums_kev, h["deposit_depth"]["sums_kev"])
    np.testing.assert_array_equal(r.histograms["deposit_map"].sums_kev, h["deposit_map"]["sums_kev"])
    assert r.histograms["deposit_map"].sums_kev.shape == (100, 100)
    assert r.histograms["max_depth"].outside == h["outside"]["max_depth"]


def test_the_summary_does_not_depend_on_the_threads():
    exp = varnisk.Experiment(material="Cu", energy_kev=10, data_dir=DATA)
    one = varnisk.run(exp, electrons=3500, seed=3, threads=1).to_dict()
    three = varnisk.run(exp, electrons=3500, seed=3, threads=3).to_dict()
    assert one.pop("threads") == 1 and three.pop("threads") == 3
    assert one == three


# (the argument the refusal must name, keyword arguments, the runner's options for the same request or None)
REFUSED = [
    ("energy_kev", dict(energy_kev=0.5), ["--energy", "0.5"]),
    ("energy_kev", dict(energy_kev=1000.5), ["--energy", "1000.5"]),
    ("energy_kev", dict(energy_kev=float("nan")), ["--energy", "nan"]),
    ("energy_kev", dict(energy_kev="20"), None),
    ("tilt_deg", dict(tilt_deg=90), ["--tilt", "90"]),
    ("tilt_deg", dict(tilt_deg=-1), ["--tilt", "-1"]),
    ("size_nm", dict(size_nm=(100, 100)), None),
    ("size_nm", dict(size_nm=(100, 0, 100)), ["--size-y", "0"]),
    ("size_nm", dict(size_nm=(100, 400000, 100)), ["--size-y", "400000"]),
    ("size_nm", dict(size_nm=(100, float("inf"), 100)), ["--size-y", "inf"]),
    ("size_nm", dict(size_nm=(0.5, 100, 100)), ["--size-x", "0.5"]),
    ("size_nm", dict(size_nm=(1e-300, 100, 100)), ["--size-x", "1e-300"]),
    ("material", dict(material="Xx"), ["--layer", "Xx"]),
    ("material", dict(material=0), ["--element", "0"]),
    ("material", dict(material="c999999"), ["--compound", "999999"]),
    ("material", dict(material="Au", layers=[("Au", None)]), None),
    ("layers", dict(layers=[("Au", None), ("Si", None)]), ["--layer", "Au", "--layer", "Si"]),
    ("layers", dict(layers=[("Au", 50), ("Si", 10)]), ["--layer", "Au:50", "--layer", "Si:10"]),
    ("layers", dict(layers=[("Au", -5), ("Si", None)]), ["--layer", "Au:-5", "--layer", "Si"]),
    ("layers", dict(layers=[("Au", 3000), ("Si", None)], size_nm=(2000, 2000, 2000)),
     ["--layer", "Au:3000", "--layer", "Si", "--size-y", "2000"]),
    ("layers", dict(layers=[("Au", 5), ("Qq", None)]), ["--layer", "Au:5", "--layer", "Qq"]),
    ("layers", dict(layers=[]), None),
    ("layers", dict(layers=5), None),
    ("layers", dict(layers=[("Au", 5)] * 16 + [("Si", None)]), ["--layer", "Au:5"] * 16 + ["--layer", "Si"]),
    ("layers[1]", dict(layers=[("Au", 5), "Si"]), None),
    ("elastic", dict(elastic="classic"), ["--elastic", "classic"]),
    ("elastic", dict(elastic=None), None),
    ("elastic", dict(material=79, energy_kev=31, elastic="mott"), ["--element", "79", "--energy", "31",
                                                                   "--elastic", "mott"]),
    ("elastic", dict(layers=[("Au", 5), ("Es", None)], elastic="mott"),
     ["--layer", "Au:5", "--layer", "Es", "--elastic", "mott"]),
    ("max_steps", dict(max_steps=0), ["--max-steps", "0"]),
    ("max_steps", dict(max_steps=1000001), ["--max-steps", "1000001"]),
    ("max_steps", dict(max_steps=2**70), ["--max-steps", str(2**70)]),
    ("max_steps", dict(max_steps=2.5), ["--max-steps", "2.5"]),
    ("data_dir", dict(data_dir="/nonexistent/varnisk"), None),
]


@pytest.mark.parametrize("field,kwargs,options", REFUSED)
def test_refusals_name_the_argument(field, kwargs, options):
    kwargs.setdefault("data_dir", DATA)
    with pytest.raises(ValueError) as refused:
        varnisk.Experiment(**kwargs)
    assert str(refused.value).startswith(field + ":"), str(refused.value)
    if options is not None:  # the runner refuses the same request
        done = subprocess.run([SIM, "--data", DATA, "--electrons", "0", *options], capture_output=True)
        assert done.returncode == 2, done.stdout


@pytest.mark.parametrize("field,kwargs", [
    ("electrons", dict(electrons=-1)),
    ("electrons", dict(electrons=10**13 + 1)),
    ("electrons", dict(electrons=1.5)),
    ("seed", dict(electrons=10, seed=2**32)),
    ("threads", dict(electrons=10, threads=0)),
    ("threads", dict(electrons=10, threads=257)),
])
def test_run_refuses_bad_counts(field, kwargs):
    exp = varnisk.Experiment(data_dir=DATA)
    with pytest.raises(ValueError, match="^" + field + ":"):
        varnisk.run(exp, **kwargs)


def test_ctrl_c_stops_the_run_and_raises_keyboard_interrupt():
    exp = varnisk.Experiment(material=79, energy_kev=30, data_dir=DATA)
    timer = threading.Timer(0.5, os.kill, (os.getpid(), signal.SIGINT))
    start = time.monotonic()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            varnisk.run(exp, electrons=10**9, seed=1, threads=2)  # hours, were it not stopped
    finally:
        timer.cancel()
    assert time.monotonic() - start < 30
    # Nothing is left behind: the next run gives what a fresh one gives.
    after = varnisk.run(exp, electrons=1000, seed=1, threads=2).to_dict()
    assert after == json.loads(runner(["--element", "79", "--energy", "30", "--electrons", "1000", "--seed", "1",
                                       "--threads", "2"]))


def test_sample_file_round_trip(tmp_path):
    path = tmp_path / "film.json"
    exp = varnisk.Experiment(layers=[("Au", 50.5), (14, None)], size_nm=(20000, 15000, 20000), energy_kev=20,
                             tilt_deg=12.5, data_dir=DATA)
    exp.to_file(path)
    back = varnisk.Experiment.from_file(path, data_dir=DATA)
    assert (back.layers, back.size_nm, back.energy_kev, back.tilt_deg) == (
        [("Au", 50.5), ("Si", None)], (20000, 15000, 20000), 20, 12.5)
    # The runner reads the same file to the same electrons.
    printed = runner(["--sample", str(path), "--electrons", "1500", "--seed", "2", "--threads", "2"])
    assert varnisk.run(back, electrons=1500, seed=2, threads=2).to_json() + "\n" == printed
    assert eval(repr(exp), {"Experiment": varnisk.Experiment}).layers == exp.layers


def test_a_bad_sample_file_is_refused_naming_file_and_field(tmp_path):
    path = tmp_path / "bad.json"
    path.write_text('{"layers": [{"material": "Au"}], "tilt_deg": 95}')
    with pytest.raises(ValueError, match="bad.json': tilt_deg"):
        varnisk.Experiment.from_file(path, data_dir=DATA)
    with pytest.raises(ValueError, match="missing.json"):
        varnisk.Experiment.from_file(tmp_path / "missing.json", data_dir=DATA)
    path.write_text('{"layers": [{"material": "Au"}]}')
    with pytest.raises(ValueError, match="^elastic:"):
        varnisk.Experiment.from_file(path, data_dir=DATA, elastic=1)


def test_progress_is_told_the_electrons_done_and_can_stop_the_run():
    exp = varnisk.Experiment(material="Cu", energy_kev=10, data_dir=DATA)
    told = []
    with_progress = varnisk.run(exp, electrons=5500, seed=4, threads=2, progress=told.append)
    assert told == sorted(set(told)) and told[-1] == 5500
    assert with_progress.to_dict() == varnisk.run(exp, electrons=5500, seed=4, threads=2).to_dict()

    class Enough(Exception):
        pass

    def refuse(done):
        raise Enough(done)
    with pytest.raises(Enough):
        varnisk.run(exp, electrons=10**9, seed=4, threads=2, progress=refuse)  # hours, were it not stopped


def test_progress_bar_on_stderr(capsys):
    exp = varnisk.Experiment(material="Cu", energy_kev=10, data_dir=DATA)
    r = varnisk.run(exp, electrons=2000, seed=4, threads=1, progress=True)
    assert r.electrons == 2000
    assert "2.00k/2.00k" in capsys.readouterr().err


# (sweep's arguments, the runner's options for the same sweep)
SWEEPS = [
    (dict(materials=[6, "Au"], energies_kev=[10, 20]), ["--element", "6,79", "--energy", "10,20", "--elastic", "rutherford"]),
    (dict(materials=[[("Au", 30), ("Si", None)], [("c12", 80), ("Cu", None)]], tilts_deg=[0, 40], energy_kev=15,
          elastic="mott"),
     None),
]


def runner_rows(options):
    import io
    import pandas
    return pandas.read_csv(io.StringIO(runner(options)), float_precision="round_trip", keep_default_na=False,
                           na_values=[""])


@pytest.mark.parametrize("kwargs,options", SWEEPS)
def test_sweep_gives_the_runners_rows(kwargs, options):
    common = ["--electrons", "1200", "--seed", "5", "--threads", "2", "--csv"]
    table = varnisk.sweep(**kwargs, electrons=1200, seed=5, threads=2, data_dir=DATA)
    if options is None:  # each stack its own runner sweep over the tilts, as the runner takes one stack at a time
        import pandas
        parts = []
        for stack in kwargs["materials"]:
            layers = []
            for material, thickness in stack:
                layers += ["--layer", str(material) + ("" if thickness is None else ":" + str(thickness))]
            parts.append(runner_rows(layers + ["--tilt", "0,40", "--energy", "15", "--elastic", "mott"] + common))
        expected = pandas.concat(parts, ignore_index=True)
    else:
        expected = runner_rows(options + common)
    assert list(table.columns) == list(expected.columns)
    assert len(table) == len(expected) == 4
    same = table.drop(columns="seconds").compare(expected.drop(columns="seconds"))
    assert same.empty, same


@pytest.mark.parametrize("kwargs,options,whole_flight", [
    (dict(material="Cu", energy_kev=5), ["--element", "29", "--energy", "5"], False),
    (dict(layers=[("Au", 30), ("Si", None)], tilt_deg=20, max_steps=60),
     ["--layer", "Au:30", "--layer", "Si", "--tilt", "20", "--max-steps", "60"], True),
])
def test_trajectories_are_the_runners_file(kwargs, options, whole_flight, tmp_path):
    import csv
    path = tmp_path / "t.csv"
    runner(options + ["--electrons", "1100", "--seed", "9", "--threads", "2", "--trajectories", str(path)]
           + (["--trajectories-all"] if whole_flight else []))
    points = varnisk.trajectories(varnisk.Experiment(**kwargs, data_dir=DATA), 1100, seed=9, threads=2,
                                  whole_flight=whole_flight)
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    assert list(points.dtype.names) == rows[0]
    assert len(points) == len(rows) - 1 and points["electron"][-1] == 1099
    for name, column in zip(rows[0], zip(*rows[1:])):
        kind = float if name in ("x", "y", "z", "r", "g", "b") else int
        np.testing.assert_array_equal(points[name], np.array([kind(v) for v in column], dtype=points[name].dtype))
