#!/usr/bin/python3
"""Times contourpy on the contour benchmark's own fine grids and levels, beside the tracer.

Usage: /usr/bin/python3 bench/contour_vs_contourpy.py build/bench/bench_contour

contourpy (Debian's python3-contourpy) is a tool of this comparison only; nothing in the
build needs it. The script runs the benchmark's tracer timings, has it write its fine grids,
then traces the same 19 levels with contourpy's serial algorithm. The tracer's time is the
median of five repetitions, contourpy's the best of several runs.
"""
import json
import subprocess
import sys
import tempfile
import time

import numpy as np
import contourpy


def load(path):
    raw = np.fromfile(path, dtype=np.float32)
    n = int(raw[:1].view(np.int32)[0])
    x = raw[1:1 + n].astype(np.float64)
    y = raw[1 + n:1 + 2 * n].astype(np.float64)
    z = raw[1 + 2 * n:1 + 2 * n + n * n].reshape(n, n).astype(np.float64)  # z[j, i]
    levels = raw[1 + 2 * n + n * n:].astype(np.float64)
    return x, y, z, levels


def time_contourpy(x, y, z, levels, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        gen = contourpy.contour_generator(x, y, z, name="serial")
        for level in levels:
            gen.lines(level)
        best = min(best, time.perf_counter() - start)
    return best * 1000.0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bench = sys.argv[1]
    result = subprocess.run([bench, "--benchmark_filter=BM_Trace", "--benchmark_format=json",
                             "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                            check=True, capture_output=True, text=True)
    tracer = {}
    for b in json.loads(result.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            n = int(b["run_name"].split("/")[1])
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
            tracer[n] = b["real_time"] * scale
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([bench, "--dump=" + tmp], check=True)
        print("fine grid  tracer ms  contourpy ms  tracer/contourpy")
        for n in (40, 100, 250, 1000):
            x, y, z, levels = load(f"{tmp}/contour_{n}.bin")
            cp = time_contourpy(x, y, z, levels, 5 if n == 1000 else 20)
            print(f"{n:>5}x{n:<5} {tracer[n]:>9.3f} {cp:>13.3f} {tracer[n] / cp:>17.2f}")


if __name__ == "__main__":
    main()
