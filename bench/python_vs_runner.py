#!/usr/bin/env python3
"""The same experiment through varnisk-sim and through varnisk.run, in pairs
(their order alternating), with the wall and CPU time of each and the
Python-over-runner ratios; the machine may be shared, so the pairs' spread
is printed too. Each pair's summaries must agree bit for bit, else exit 1.

The runner is timed whole (start-up included); the module from building
the Experiment (which reads the same tables) to the Result, the import
excluded.

usage: PYTHONPATH=build/python python3 bench/python_vs_runner.py [--sim build/varnisk-sim] [--data .]
       [--electrons 100000] [--pairs 3] [--threads 2]"""
import argparse
import json
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent.parent

# Gold on silicon at 20 keV in a 20 um cube, with the Mott model.
LAYERS = [("Au", 50), ("Si", None)]
OPTIONS = ["--layer", "Au:50", "--layer", "Si", "--size-x", "20000", "--size-y", "20000", "--size-z", "20000",
           "--energy", "20", "--elastic", "mott"]


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def through_runner(args):
    command = [args.sim, "--data", args.data, "--electrons", str(args.electrons), "--seed", "1",
               "--threads", str(args.threads), *OPTIONS]
    cpu, wall = children_cpu(), time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True)
    wall, cpu = time.perf_counter() - wall, children_cpu() - cpu
    if done.returncode != 0:
        sys.exit("python_vs_runner: varnisk-sim failed: " + done.stderr.strip())
    return wall, cpu, json.loads(done.stdout)


def through_module(args, varnisk):
    cpu, wall = time.process_time(), time.perf_counter()
    exp = varnisk.Experiment(layers=LAYERS, size_nm=(20000, 20000, 20000), energy_kev=20, elastic="mott",
                             data_dir=args.data)
    r = varnisk.run(exp, electrons=args.electrons, seed=1, threads=args.threads)
    return time.perf_counter() - wall, time.process_time() - cpu, r.to_dict()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sim", default=str(HERE / "build" / "varnisk-sim"))
    parser.add_argument("--data", default=str(HERE))
    parser.add_argument("--electrons", type=int, default=100_000)
    parser.add_argument("--pairs", type=int, default=3)
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()
    if not os.access(args.sim, os.X_OK):
        sys.exit(f"python_vs_runner: no executable at {args.sim} (give --sim)")
    import varnisk

    print(f"# {args.electrons} electrons, Au 50 nm on Si, 20 keV, Mott, {args.threads} threads; "
          f"load average at start: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print(f"{'pair':>4} {'runner s':>9} {'cpu s':>7} {'python s':>9} {'cpu s':>7} {'wall':>6} {'cpu':>6}")
    wall_ratios, cpu_ratios = [], []
    for pair in range(args.pairs):
        if pair % 2 == 0:
            runner = through_runner(args)
            module = through_module(args, varnisk)
        else:
            module = through_module(args, varnisk)
            runner = through_runner(args)
        if runner[2] != module[2]:
            sys.exit(f"python_vs_runner: pair {pair + 1}: the summaries differ")
        wall_ratios.append(module[0] / runner[0])
        cpu_ratios.append(module[1] / runner[1])
        print(f"{pair + 1:>4} {runner[0]:9.2f} {runner[1]:7.2f} {module[0]:9.2f} {module[1]:7.2f} "
              f"{wall_ratios[-1]:6.3f} {cpu_ratios[-1]:6.3f}")
    print(f"python/runner, median of {args.pairs} pairs: wall {statistics.median(wall_ratios):.3f} "
          f"(from {min(wall_ratios):.3f} to {max(wall_ratios):.3f}), cpu {statistics.median(cpu_ratios):.3f} "
          f"(from {min(cpu_ratios):.3f} to {max(cpu_ratios):.3f})")


if __name__ == "__main__":
    main()
