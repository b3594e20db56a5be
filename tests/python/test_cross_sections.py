"""varnisk.cross_sections against varnisk-sim cross-sections: the same
numbers bit for bit, and the same requests refused, naming the argument.

Run by ctest with PYTHONPATH at build/python, VARNISK_SIM the runner and
VARNISK_SOURCE_DIR the data's folder."""
import json
import math
import os
import subprocess

import numpy as np
import pytest

import varnisk

SIM = os.environ["VARNISK_SIM"]
DATA = os.environ["VARNISK_SOURCE_DIR"]
KEYS = ["elastic_cross_section_nm2", "elastic_mean_free_path_nm", "transport_cross_section_nm2",
        "transport_mean_free_path_nm"]


def runner(options):
    return subprocess.run([SIM, "cross-sections", "--data", DATA, *options], capture_output=True, text=True)


# (keyword arguments, the runner's options for the same request, the models expected)
SAME_AS_RUNNER = [
    (dict(material=79, energies_kev=[1, 5, 20, 30]), ["--element", "79", "--energy", "1,5,20,30"],
     ["mott", "rutherford"]),
    (dict(material="Mo", energies_kev=[1, 5, 20]), ["--layer", "Mo", "--energy", "1,5,20"], ["nist", "rutherford"]),
    (dict(material="Au", energies_kev=[1, 5, 20]), ["--layer", "Au", "--energy", "1,5,20"],
     ["mott", "nist", "rutherford"]),
    (dict(layers=[("c12", None)], energies_kev=np.array([2.5, 10.0])), ["--compound", "12", "--energy", "2.5,10"],
     ["mott", "nist", "rutherford"]),
    (dict(material="Si", energies_kev=[40, 200], elastic="rutherford"),
     ["--layer", "Si", "--energy", "40,200", "--elastic", "rutherford"], ["rutherford"]),
    (dict(material="c12", energies_kev=15, elastic="mott"), ["--layer", "c12", "--energy", "15", "--elastic", "mott"],
     ["mott"]),
    (dict(material="c12", energies_kev=15, elastic="nist"), ["--layer", "c12", "--energy", "15", "--elastic", "nist"],
     ["nist"]),
]


@pytest.mark.parametrize("kwargs,options,models", SAME_AS_RUNNER)
def test_cross_sections_are_the_runners_bit_for_bit(kwargs, options, models):
    done = runner(options)
    assert done.returncode == 0, done.stderr
    expected = json.loads(done.stdout)
    got = varnisk.cross_sections(**kwargs, data_dir=DATA)

    assert sorted(got) == sorted(["material", "energies_kev", *models])
    assert got["material"] == expected["material"]
    np.testing.assert_array_equal(got["energies_kev"], expected["energies_kev"])
    assert list(expected["models"]) == models
    for model in models:
        assert list(got[model]) == KEYS
        for key in KEYS:
            values = got[model][key]
            assert values.dtype == np.float64 and values.shape == got["energies_kev"].shape
            assert values.tobytes() == np.array(expected["models"][model][key], dtype=np.float64).tobytes()
            assert np.all(values > 0)


# (the argument the refusal names, keyword arguments over Au at 10 keV, the runner's options or None)
REFUSED = [
    ("material", dict(material="Xx"), ["--layer", "Xx", "--energy", "10"]),
    ("material", dict(material="c999999"), ["--compound", "999999", "--energy", "10"]),
    ("material", dict(material=None), None),
    ("material", dict(layers=[("Au", None)]), None),
    ("layers", dict(material=None, layers=[("Au", None), ("Si", None)]),
     ["--layer", "Au", "--layer", "Si", "--energy", "10"]),
    ("layers", dict(material=None, layers=[("Au", 50)]), ["--layer", "Au:50", "--energy", "10"]),
    ("energies_kev", dict(energies_kev=[0.5]), ["--layer", "Au", "--energy", "0.5"]),
    ("energies_kev", dict(energies_kev=[10, math.nan]), ["--layer", "Au", "--energy", "10,nan"]),
    ("energies_kev", dict(energies_kev=[1000.5], elastic="rutherford"),
     ["--layer", "Au", "--energy", "1000.5", "--elastic", "rutherford"]),
    ("energies_kev", dict(energies_kev=[]), None),
    ("energies_kev", dict(energies_kev=["20"]), None),
    ("energies_kev", dict(energies_kev=None), ["--layer", "Au"]),
    ("elastic", dict(elastic="classic"), ["--layer", "Au", "--energy", "10", "--elastic", "classic"]),
    ("elastic", dict(elastic=""), ["--layer", "Au", "--energy", "10", "--elastic", ""]),
    ("elastic", dict(elastic=1), None),
    ("elastic", dict(energies_kev=[10, 31]), ["--layer", "Au", "--energy", "10,31"]),
    ("elastic", dict(energies_kev=[31], elastic="mott"), ["--layer", "Au", "--energy", "31", "--elastic", "mott"]),
    ("data_dir", dict(data_dir="/nonexistent/varnisk"), None),
]


@pytest.mark.parametrize("field,kwargs,options", REFUSED)
def test_refusals_name_the_argument(field, kwargs, options):
    request = dict(material="Au", energies_kev=[10], data_dir=DATA)
    request.update(kwargs)
    with pytest.raises(ValueError) as refused:
        varnisk.cross_sections(**request)
    assert str(refused.value).startswith(field + ":"), str(refused.value)
    if options is not None:  # the runner refuses the same request
        done = runner(options)
        assert done.returncode == 2 and done.stdout == "", done.stdout
