#!/usr/bin/python3
"""Times our Remez designs beside scipy.signal.remez on the same bands, in one run.

Runs the design benchmark (Google Benchmark, JSON) for the Remez cases, then designs the same
filters with scipy.signal.remez (grid density 16, at most 25 iterations, the same band edges,
desired values and weights) in this process, and compares the times and the taps.

    /usr/bin/python3 bench/remez_peer.py [path/to/design_bench]
"""

import json
import statistics
import subprocess
import sys
import timeit

import numpy as np
import scipy.signal


def stop_weight(pass_ripple_db, reject_db):
    """K = dp / ds: the pass deviation of the ripple over the reject level as a factor."""
    dp = 1.0 - 10.0 ** (-0.025 * pass_ripple_db)
    ds = 10.0 ** (0.05 * reject_db)
    return dp / ds


def fraction(hz, rate):
    """An edge as the designer sees it: a float frequency over a float rate, in double."""
    return float(np.float32(hz)) / float(np.float32(rate))


def parametric_bands(f1, f2, rate, stop_first):
    """Two bands 0..f1 and f2..0.5, as the low-pass (pass, stop) or high-pass (stop, pass) style."""
    k = stop_weight(0.5, -60.0)
    edges = [0.0, fraction(f1, rate), fraction(f2, rate), 0.5]
    if stop_first:
        return edges, [0.0, 1.0], [k, 1.0]
    return edges, [1.0, 0.0], [1.0, k]


# name in the benchmark, taps, bands
CASES = [
    ("remez_lowpass_512", 512, parametric_bands(100.0, 150.0, 22050.0, stop_first=False)),
    ("remez_highpass_511", 511, parametric_bands(100.0, 150.0, 22050.0, stop_first=True)),
]


def our_times(bench):
    """Median real time of each Remez case in milliseconds."""
    out = subprocess.run(
        [bench, "--benchmark_filter=remez", "--benchmark_format=json", "--benchmark_repetitions=9",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[entry["time_unit"]]
            times[entry["run_name"]] = entry["real_time"] * scale
    return times


def our_taps(bench, name):
    out = subprocess.run([bench, "--taps", name], check=True, capture_output=True, text=True).stdout
    return np.array([float(line) for line in out.split()])


def peer_design(taps, bands):
    edges, desired, weights = bands
    return scipy.signal.remez(taps, edges, desired, weight=weights, grid_density=16, maxiter=25)


def peer_time(taps, bands, repeats=9):
    """Median of `repeats` timings, in milliseconds."""
    timer = timeit.Timer(lambda: peer_design(taps, bands))
    loops, _ = timer.autorange()
    return statistics.median(t / loops * 1e3 for t in timer.repeat(repeats, loops))


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/native/bin/design_bench"
    ours = our_times(bench)
    print(f"{'design':20} {'ours ms':>9} {'scipy ms':>9} {'ratio':>7} {'max |dh|':>10} {'rel':>9}")
    for name, taps, bands in CASES:
        peer_ms = peer_time(taps, bands)
        reference = peer_design(taps, bands)
        mine = our_taps(bench, name)
        if len(mine) != taps:
            sys.exit(f"{name}: {len(mine)} taps, expected {taps}")
        difference = float(np.max(np.abs(mine - reference)))
        relative = difference / float(np.max(np.abs(reference)))
        print(f"{name:20} {ours[name]:9.3f} {peer_ms:9.3f} {ours[name] / peer_ms:7.3f} "
              f"{difference:10.3g} {relative:9.2g}")
    print("ratio: our median time over scipy's; rel: largest tap difference over the largest tap"
          " (our taps are 32-bit floats)")


if __name__ == "__main__":
    main()
