#!/usr/bin/env python3
"""What a configuration costs besides its electrons: varnisk-sim over a
sweep of many energies with no electrons, with each elastic model (time and
peak resident memory), and varnisk.sweep over many energies with the Mott
model (time and how far the sweep raised the process's peak memory). With
the Mott tables shared, a Mott configuration should cost at most twice a
screened-Rutherford one, and the memory should not grow with the number of
configurations.

usage: PYTHONPATH=build/python python3 bench/configurations.py [--sim build/varnisk-sim] [--data .]
       [--configurations 10000] [--python-configurations 2000]"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent.parent

SWEEP = r"""
import json, sys, time
import varnisk

def status(key):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
n, data = int(sys.argv[1]), sys.argv[2]
energies = [5 + 25 * k / n for k in range(n)]
varnisk.Experiment(material="Au", elastic="mott", data_dir=data)  # the tables read once, as any first use does
before = status("VmRSS")
with open("/proc/self/clear_refs", "w") as f:
    f.write("5")
start = time.perf_counter()
table = varnisk.sweep(materials="Au", energies_kev=energies, electrons=0, elastic="mott", data_dir=data)
print(json.dumps({"seconds": time.perf_counter() - start, "rows": len(table),
                  "peak_above": status("VmHWM") - before}))
"""


def energies(n):
    return ",".join(f"{5 + 25 * k / n:.6f}" for k in range(n))


def runner(args, model, n):
    command = [args.sim, "--data", args.data, "--electrons", "0", "--element", "79", "--energy", energies(n),
               "--elastic", model, "--csv"]
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"configurations: varnisk-sim --elastic {model} failed: " + child.stderr.read().decode().strip())
    rows = out.count(b"\n") - 1
    if rows != n:
        sys.exit(f"configurations: {rows} rows, not {n}")
    return seconds, usage.ru_maxrss * 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sim", default=str(HERE / "build" / "varnisk-sim"))
    parser.add_argument("--data", default=str(HERE))
    parser.add_argument("--configurations", type=int, default=10_000)
    parser.add_argument("--python-configurations", type=int, default=2000)
    args = parser.parse_args()
    mb = 1 << 20
    n = args.configurations
    times = {}
    for model in ("rutherford", "mott"):
        for count in (n // 10, n):
            seconds, peak = runner(args, model, count)
            times[model, count] = seconds
            print(f"varnisk-sim --elastic {model:10} {count:6} configurations: {seconds:7.2f} s "
                  f"({seconds / count * 1e3:.3f} ms each), peak {peak / mb:.1f} MB")
    print(f"Mott / Rutherford over {n} configurations: {times['mott', n] / times['rutherford', n]:.2f} (goal <= 2)")
    for count in (args.python_configurations // 10, args.python_configurations):
        done = subprocess.run([sys.executable, "-c", SWEEP, str(count), args.data], capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("configurations: the module's sweep failed: " + done.stderr.strip())
        r = json.loads(done.stdout)
        print(f"varnisk.sweep(elastic='mott', electrons=0) {r['rows']:6} configurations: {r['seconds']:7.2f} s, "
              f"peak {r['peak_above'] / mb:.1f} MB above the start")


if __name__ == "__main__":
    main()
