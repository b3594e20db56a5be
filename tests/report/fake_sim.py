#!/usr/bin/env python3
"""A stand-in for varnisk-sim with --tilt and --layer, for checking how the
report matches summaries to configurations. It answers every sweep in the
reverse of the natural order, so a report that trusted the order would put
numbers in the wrong rows. Its values are formulas, not physics:

    bulk, tilted:      eta = (1 + cos tilt)^(-9/sqrt(Z))
    film t on sub:     eta = eta_sub + (eta_film - eta_sub) (1 - exp(-t / 50 nm))
    box t thick:       T = exp(-t / 100 nm)
    --elastic mott:    every eta above times 0.9
"""
import json
import math
import os
import sys
from pathlib import Path

HELP = ("--element --energy --size-x --size-y --size-z --electrons --seed --threads --max-steps "
        "--tilt --layer --elastic")
MOTT_FACTOR = 0.9


def elements(data):
    table = {}
    for line in open(Path(data) / "ini" / "defAtomieDens.VarniskDati", encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#"):
            z, sym = line.split(";")[:2]
            table[sym] = int(z)
    return table


def eta_bulk(z, tilt):
    return (1.0 + math.cos(math.radians(tilt))) ** (-9.0 / math.sqrt(z))


def summary(z, e, tilt, eta, t_coef, layers, model):
    n, beam = 1000, 1000 * e
    dep = beam * (1 - eta - t_coef) * 0.5
    s = {"electrons": n, "energy_kev": e, "sample": {"mean_z": float(z)},
         "backscatter_coefficient": eta, "backscatter_coefficient_stderr": 0.001,
         "transmission_coefficient": t_coef, "transmission_coefficient_stderr": 0.001,
         "warnings": 0, "complete": True, "elastic_model": model,
         "energy_balance": {"beam_kev": beam, "deposited_kev": dep}}
    if tilt is not None:
        s["tilt_deg"] = tilt
    if layers is not None:
        s["layers"] = layers
        s["energy_balance"]["deposited_by_layer_kev"] = [dep / 2, dep / 2]
    return s


def main(argv):
    if "--help" in argv:
        # FAKE_SIM_OLD=1: an older runner, without the tilt and layer options
        print(HELP.replace("--tilt --layer --elastic", "") if os.environ.get("FAKE_SIM_OLD") else HELP)
        return 0
    opt, layer_args = {}, []
    for k, v in zip(argv[::2], argv[1::2]):
        if k == "--layer":
            layer_args.append(v)
        else:
            opt[k] = v
    table = elements(opt["--data"])
    energies = [float(x) for x in opt["--energy"].split(",")]
    tilts = [float(x) for x in opt["--tilt"].split(",")] if "--tilt" in opt else [None]
    model = opt.get("--elastic", "rutherford")
    k = MOTT_FACTOR if model == "mott" else 1.0
    out = []
    if layer_args:
        film_sym, thick = layer_args[0].split(":")
        film, sub = table[film_sym], table[layer_args[1]]
        for e in energies:
            for t in (float(x) for x in thick.split(",")):
                eta = eta_bulk(sub, 0) + (eta_bulk(film, 0) - eta_bulk(sub, 0)) * (1 - math.exp(-t / 50.0))
                out.append(summary(film, e, None, k * eta, 0.0,
                                   [{"material": film_sym, "thickness_nm": t}, {"material": layer_args[1]}], model))
    else:
        thick = float(opt["--size-y"])
        for z in (int(x) for x in opt["--element"].split(",")):
            for e in energies:
                for tilt in tilts:
                    out.append(summary(z, e, tilt, k * eta_bulk(z, tilt or 0.0), math.exp(-thick / 100.0), None,
                                       model))
    # a single configuration is one object; a sweep comes back reversed
    print(json.dumps(out[0] if len(out) == 1 else out[::-1] if (layer_args or tilts != [None]) else out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
