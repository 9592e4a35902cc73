#!/usr/bin/env bash
# Peak resident memory and time of pocs_3d and of pocs_wav_3d at their defaults
# (256 × 256 × 256, 20 iterations; filter length 4 and depth -4 for the wavelet
# program), each against the seven arrays of 16,777,216 doubles that it holds
# while sampling and iterating (896 MiB). Needs about 2.5 GB of free disk for
# one run folder at a time.
# Usage: bench/pocs_3d_memory.sh [programs folder, default build/bin]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/bin}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin/make_phantom" "$dir/n020.img" 256 256 256
for program in pocs_3d pocs_wav_3d; do
    python3 - "$bin/$program" "$dir" <<'PY'
import os, resource, subprocess, sys, time
start = time.time()
subprocess.run([sys.argv[1]], cwd=sys.argv[2], input=b"", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
               check=True)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
name = os.path.basename(sys.argv[1])
print(f"{name:<11} 256^3, 20 iterations: {time.time() - start:6.1f} s, peak resident {peak:.0f} MiB, "
      f"{peak / 896:.3f} x the 896 MiB of its arrays")
PY
    # Each program's default run folder, removed before the next one runs.
    find "$dir" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
done
