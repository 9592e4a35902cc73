#!/usr/bin/env python3
"""The one-dimensional programs at large N: sig_intuitive (2 iterations) at
N = 4096, 65536 and 262144, and sig_samp_equal and sig_pocs (their default 20
iterations) at N = 65536 and 2^20, each on a signal that sig_make wrote at that
N. For each run: the whole-process time, the peak resident memory and the bytes
of the files it wrote. Given a second programs folder (an older build), its
programs run too, each case in turn with this folder's, and the ratio of the
times is printed; their files must be the same bytes, or the script says so.
The fastest of `rounds` runs counts, so that a busy machine slows them alike; a
program whose first run takes over a minute runs once. Pin the script to one
core (taskset -c 1) for steadier figures.

Usage: bench/signal_programs.py [programs folder, default build/bin] [rounds, default 3] [older programs folder]
"""
import hashlib
import os
import subprocess
import sys
import tempfile

from program_timing import measure

# (program, N, answers after the file names and N, files written)
CASES = [
    ("sig_intuitive", 4096, ["", "", "2"], ["n026.txt"]),
    ("sig_intuitive", 65536, ["", "", "2"], ["n026.txt"]),
    ("sig_intuitive", 262144, ["", "", "2"], ["n026.txt"]),
    ("sig_samp_equal", 65536, [], ["n006.txt", "n006_fr.txt", "n006_fi.txt"]),
    ("sig_samp_equal", 1 << 20, [], ["n006.txt", "n006_fr.txt", "n006_fi.txt"]),
    ("sig_pocs", 65536, [], ["n009.txt"]),
    ("sig_pocs", 1 << 20, [], ["n009.txt"]),
]
ONCE_SECONDS = 60.0


def digest(folder, files):
    h = hashlib.sha256()
    size = 0
    for name in files:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        h.update(data)
        size += len(data)
    return h.hexdigest(), size


def main():
    bin_dir = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/bin")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    folders = [bin_dir] + ([os.path.realpath(sys.argv[3])] if len(sys.argv) > 3 else [])
    best = {}
    with tempfile.TemporaryDirectory() as top:
        for n in sorted({n for _, n, _, _ in CASES}):
            os.mkdir(os.path.join(top, str(n)))
            subprocess.run([os.path.join(bin_dir, "sig_make")], cwd=os.path.join(top, str(n)),
                           input=f"\n{n}\n".encode(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           check=True)
        for r in range(rounds):
            for case in CASES:
                name, n, rest, files = case
                for folder in folders:
                    key = (case[:2], folder)
                    if key in best and best[key][0] > ONCE_SECONDS:
                        continue
                    where = os.path.join(top, str(n))
                    seconds, peak = measure(os.path.join(folder, name), ["", "", str(n)] + rest, where)
                    files_digest = digest(where, files)
                    t, p, d = best.get(key, (float("inf"), peak, files_digest))
                    if d != files_digest:
                        print(f"{name} N {n}: {folder} wrote other bytes than before", file=sys.stderr)
                    best[key] = (min(t, seconds), max(p, peak), d)
    for name, n, _, _ in CASES:
        t, p, (d, size) = best[((name, n), bin_dir)]
        line = f"{name:<14} N {n:>7}: {t:7.2f} s {p:8d} KiB, {size / 1e6:6.1f} MB written"
        if len(folders) > 1:
            t0, p0, (d0, _) = best[((name, n), folders[1])]
            same = "same files" if d0 == d else "FILES DIFFER"
            line += f"   older: {t0:7.2f} s {p0:8d} KiB, {t0 / t:6.1f} x as long, {same}"
        print(line)


if __name__ == "__main__":
    main()
