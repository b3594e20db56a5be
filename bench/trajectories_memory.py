#!/usr/bin/env python3
"""The memory and time of varnisk.trajectories() against varnisk-sim writing
the same points to a file (--trajectories): gold on silicon at 20 keV.

Each side runs in a process of its own. The runner's peak is its peak
resident memory, start-up included; the module's is how far the call raised
the process's peak above what it held before the call (the interpreter,
NumPy and the tables excluded), set against the array it returned. The
goals: the call's peak at most 1.5 times the array, its time at most twice
the runner's. Exit status 1 when the two disagree on the number of points.

usage: PYTHONPATH=build/python python3 bench/trajectories_memory.py [--sim build/varnisk-sim] [--data .]
       [--electrons 10000] [--threads 2]"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent.parent
OPTIONS = ["--layer", "Au:50", "--layer", "Si", "--size-x", "20000", "--size-y", "20000", "--size-z", "20000",
           "--energy", "20"]

# Run in a child interpreter: the call's time, the array's size, and the
# peak resident memory above the resident memory before the call.
MODULE = r"""
import json, sys, time
import varnisk

def status(key):
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
electrons, threads, data = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
exp = varnisk.Experiment(layers=[("Au", 50), ("Si", None)], size_nm=(20000, 20000, 20000), energy_kev=20,
                         data_dir=data)
before = status("VmRSS")
with open("/proc/self/clear_refs", "w") as f:  # the peak starts again from here
    f.write("5")
start = time.perf_counter()
points = varnisk.trajectories(exp, electrons, seed=1, threads=threads)
seconds = time.perf_counter() - start
print(json.dumps({"seconds": seconds, "array": points.nbytes, "points": len(points),
                  "peak_above": status("VmHWM") - before, "before": before}))
"""


def through_runner(args, path):
    command = [args.sim, "--data", args.data, "--electrons", str(args.electrons), "--seed", "1", "--threads",
               str(args.threads), *OPTIONS, "--trajectories", path]
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("trajectories_memory: varnisk-sim failed: " + child.stderr.read().decode().strip())
    with open(path, "rb") as f:
        rows = sum(1 for _ in f) - 1
    return {"seconds": seconds, "peak": usage.ru_maxrss * 1024, "points": rows, "file": os.path.getsize(path)}


def through_module(args):
    done = subprocess.run([sys.executable, "-c", MODULE, str(args.electrons), str(args.threads), args.data],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("trajectories_memory: the module failed: " + done.stderr.strip())
    return json.loads(done.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sim", default=str(HERE / "build" / "varnisk-sim"))
    parser.add_argument("--data", default=str(HERE))
    parser.add_argument("--electrons", type=int, default=10_000)
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()
    mb = 1 << 20
    with tempfile.TemporaryDirectory() as folder:
        runner = through_runner(args, os.path.join(folder, "t.csv"))
    module = through_module(args)
    print(f"{args.electrons} electrons, 50 nm Au on Si at 20 keV, {args.threads} threads, {module['points']} points")
    print(f"runner:  {runner['seconds']:7.2f} s, peak {runner['peak'] / mb:7.1f} MB (file {runner['file'] / mb:.1f} MB)")
    print(f"module:  {module['seconds']:7.2f} s, peak {module['peak_above'] / mb:7.1f} MB above the "
          f"{module['before'] / mb:.1f} MB held before, array {module['array'] / mb:.1f} MB")
    peak, time_ratio = module["peak_above"] / module["array"], module["seconds"] / runner["seconds"]
    print(f"module's peak / array {peak:.2f} (goal <= 1.5), module's time / runner's {time_ratio:.2f} (goal <= 2)")
    if module["points"] != runner["points"]:
        sys.exit(f"trajectories_memory: {module['points']} points from the module, {runner['points']} from the runner")


if __name__ == "__main__":
    main()
