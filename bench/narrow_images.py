#!/usr/bin/env python3
"""acq_2d and pocs_2d (5 iterations) on images of 2^20 pixels, 1024 x 1024 and
the narrow shapes 16 x 65536, 4 x 262144, 1 x 1048576 and 1048576 x 1, and
sig_samp_equal on a signal of 2^20 samples: the whole-process time and the peak
resident memory of each run, the narrow shapes also against 1024 x 1024, and
the signal's peak in bytes a sample. Every shape reads the same 2^20 floats (a
1024 x 1024 phantom). The runs go in turn, `rounds` times, and the fastest of
each counts, so that a busy machine slows them alike; pin the script to one
core (taskset -c 1) for steadier figures.

Usage: bench/narrow_images.py [programs folder, default build/bin] [rounds, default 3]
"""
import os
import subprocess
import sys
import tempfile

from program_timing import measure

SHAPES = [(1024, 1024), (16, 65536), (4, 262144), (1, 1048576), (1048576, 1)]
SAMPLES = 1 << 20


def main():
    bin_dir = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(bin_dir, "make_phantom"), os.path.join(folder, "n012.img"), "1024", "1024"],
                       stdout=subprocess.DEVNULL, check=True)
        subprocess.run([os.path.join(bin_dir, "sig_make")], cwd=folder, input=f"\n{SAMPLES}\n".encode(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        cases = []
        for w, h in SHAPES:
            cases.append(("acq_2d", (w, h), ["", "", str(w), str(h)]))
            cases.append(("pocs_2d", (w, h), ["", "", str(w), str(h), "", "", "", "5"]))
        cases.append(("sig_samp_equal", None, ["", "", str(SAMPLES)]))
        best = {}
        for _ in range(rounds):
            for name, shape, answers in cases:
                seconds, peak = measure(os.path.join(bin_dir, name), answers, folder)
                t, p = best.get((name, shape), (float("inf"), peak))
                best[(name, shape)] = (min(t, seconds), max(p, peak))
    for name in ("acq_2d", "pocs_2d"):
        t0, p0 = best[(name, SHAPES[0])]
        for shape in SHAPES:
            t, p = best[(name, shape)]
            print(f"{name:<8} {shape[0]:>7} x {shape[1]:<7} {t:6.2f} s {p:8d} KiB"
                  f"   time {t / t0:5.2f}, memory {p / p0:5.2f} of 1024 x 1024")
    t, p = best[("sig_samp_equal", None)]
    print(f"sig_samp_equal N {SAMPLES}: {t:.2f} s {p} KiB, {p * 1024 / SAMPLES:.1f} bytes a sample")


if __name__ == "__main__":
    main()
